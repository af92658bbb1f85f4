#include "tools/kaprel-host/checker.h"

#include <map>

#include "tools/kaprel-host/plugins.h"

namespace lang {

namespace {

struct Variable {
    std::string name;
    Type type;
    int slot;
    Pos declared;
};

std::string Article(const Type &t) {
    std::string name = t.Name();
    if (t.base == Base::Nil || t.base == Base::None) return name;
    return (std::string("AEIOU").find(name[0]) != std::string::npos ? "an " : "a ") + name;
}

std::string Declarations(const std::vector<const Callable *> &candidates) {
    std::string out;
    for (const Callable *c : candidates) out += "\n    " + c->declaration;
    return out;
}

ExprPtr Wrap(ExprPtr inner, const Type &to) {
    if (inner->type == to) return inner;
    ExprPtr e = std::make_unique<Expr>();
    e->kind = ExprKind::Convert;
    e->pos = inner->pos;
    e->type = to;
    e->left = std::move(inner);
    return e;
}

class ProgramChecker {
public:
    ProgramChecker(Program &program, const Catalogue &catalogue) : program_(program), catalogue_(catalogue) {}

    void Run() {
        ResolveBlock(program_.statements);
        program_.slotCount = slotCount_;
    }

private:
    Program &program_;
    const Catalogue &catalogue_;
    std::map<std::string, Variable> variables_;
    int slotCount_ = 0;

    [[noreturn]] void Fail(Pos pos, const std::string &message) { throw ProgramError(Stage::Check, pos, message); }

    const Variable *FindVariable(const std::string &name) const {
        auto it = variables_.find(Lower(name));
        return it == variables_.end() ? nullptr : &it->second;
    }

    const Variable &Declare(const std::string &name, Pos pos, const Type &type) {
        if (const Variable *v = FindVariable(name))
            Fail(pos, name + " is already declared, on line " + std::to_string(v->declared.line));
        Variable v{name, type, slotCount_++, pos};
        return variables_.emplace(Lower(name), v).first->second;
    }

    Type NamedType(const std::string &name, Pos pos) {
        Type t = TypeNamed(name);
        if (t.base == Base::None) Fail(pos, "unknown type " + name + AbsentLibrariesNote("", name));
        return t;
    }

    // --- statements ----------------------------------------------------

    void ResolveBlock(Block &block) {
        for (Stmt &s : block) ResolveStatement(s);
    }

    // A variable Dim'd inside an If or a loop, a For's own counter
    // included, is known only there, as in the host's language.
    template <typename Resolve>
    void InScope(Resolve resolve) {
        std::map<std::string, Variable> outer = variables_;
        resolve();
        variables_ = std::move(outer);
    }

    void ResolveStatement(Stmt &s) {
        switch (s.kind) {
            case StmtKind::Dim: return ResolveDim(s);
            case StmtKind::Assign: return ResolveAssign(s);
            case StmtKind::Call: return ResolveCallStatement(s);
            case StmtKind::If: return ResolveIf(s);
            case StmtKind::For: return ResolveFor(s);
            case StmtKind::While: return ResolveLoop(s);
            case StmtKind::Do: return ResolveLoop(s);
            case StmtKind::Exit: return;
            case StmtKind::Print: return ResolvePrint(s);
        }
    }

    // The value is resolved before the names are declared, so that
    // Dim x As Integer = x is an unknown name.
    void ResolveDim(Stmt &s) {
        s.type = NamedType(s.typeName, s.typePos);
        if (s.init) s.init = Coerce(std::move(s.init), s.type, "assign");
        for (size_t i = 0; i < s.names.size(); ++i) s.slots.push_back(Declare(s.names[i], s.namePos[i], s.type).slot);
    }

    // The value may be converted to the target's type: an Integer widens to a
    // Double, a Double is truncated into an Integer.
    ExprPtr Coerce(ExprPtr value, const Type &to, const char *verb) {
        ResolveExpr(value, &to);
        if (!Assignable(value->type, to))
            Fail(value->pos, std::string("cannot ") + verb + " " + Article(value->type) + " to " + Article(to));
        return Wrap(std::move(value), to);
    }

    void ResolveAssign(Stmt &s) {
        Expr &target = *s.target;
        if (target.kind == ExprKind::Name) {
            const Variable *v = FindVariable(target.name);
            if (!v) Fail(target.pos, "unknown variable " + target.name + " (Dim it first)");
            target.kind = ExprKind::Variable;
            target.slot = v->slot;
            target.type = v->type;
        } else {
            ResolveSettable(target);
        }
        Type to = target.type;
        s.value = Coerce(std::move(s.value), to, "assign");
    }

    // obj.property = value, obj.property(index) = value
    void ResolveSettable(Expr &target) {
        Expr *member = target.kind == ExprKind::Member ? &target : target.left.get();
        if (target.kind == ExprKind::Call && member->kind != ExprKind::Member)
            Fail(target.pos, "only a variable or a property can be assigned to");
        ResolveObject(member->left);
        const PropertyAccess *p = catalogue_.Property(member->left->type, member->name);
        if (!p) Fail(member->pos, member->left->type.Name() + " has no property " + member->name);
        if (p->ReadOnly()) Fail(member->pos, p->owner + "." + p->name + " is read-only");
        std::vector<ExprPtr> index;
        if (target.kind == ExprKind::Call) index = std::move(target.args);
        for (ExprPtr &a : index) ResolveArgument(a);
        CheckIndex(*p, index, member->pos);
        ExprPtr object = std::move(member->left);
        MakeProperty(target, p, std::move(object), std::move(index), member->pos);
    }

    void ResolveCallStatement(Stmt &s) {
        Expr &call = *s.value;
        if (call.left->kind == ExprKind::Name) {
            if (FindVariable(call.left->name))
                Fail(call.pos, call.left->name + " is a variable; a statement cannot be just a value");
        }
        ResolveCall(s.value, nullptr);
        if (s.value->kind == ExprKind::GetProperty)
            Fail(s.value->pos, s.value->property->owner + "." + s.value->property->name +
                                   " is a property; a statement cannot be just a value");
    }

    void ResolveCondition(ExprPtr &cond) {
        Type boolean = Type::Of(Base::Boolean);
        ResolveExpr(cond, &boolean);
        if (cond->type.base != Base::Boolean)
            Fail(cond->pos, "a condition must be a Boolean, not " + Article(cond->type));
    }

    void ResolveIf(Stmt &s) {
        for (ExprPtr &cond : s.conds) ResolveCondition(cond);
        for (Block &b : s.blocks) InScope([&] { ResolveBlock(b); });
    }

    // While c ... Wend; Do [Until c] ... Loop [Until c]. A Dim in the body is
    // known only there; the condition after it is outside.
    void ResolveLoop(Stmt &s) {
        for (ExprPtr &cond : s.conds) ResolveCondition(cond);
        if (s.before) ResolveCondition(s.before);
        InScope([&] { ResolveBlock(s.blocks[0]); });
        if (s.after) ResolveCondition(s.after);
    }

    void ResolveFor(Stmt &s) {
        InScope([&] { ResolveForInScope(s); });
    }

    void ResolveForInScope(Stmt &s) {
        const Variable *v = nullptr;
        if (!s.typeName.empty()) {
            Type t = NamedType(s.typeName, s.typePos);
            v = &Declare(s.names[0], s.namePos[0], t);
        } else {
            v = FindVariable(s.names[0]);
            if (!v) Fail(s.namePos[0], "unknown variable " + s.names[0] + " (Dim it first, or write For " + s.names[0] + " As Integer = ...)");
        }
        if (!v->type.IsNumber()) Fail(s.namePos[0], "a For counts with an Integer or a Double, not " + Article(v->type));
        s.type = v->type;
        s.slots.push_back(v->slot);
        s.init = Coerce(std::move(s.init), s.type, "count from");
        s.limit = Coerce(std::move(s.limit), s.type, "count to");
        if (s.step) s.step = Coerce(std::move(s.step), s.type, "step by");
        ResolveBlock(s.blocks[0]);
    }

    void ResolvePrint(Stmt &s) {
        if (!s.value) return;
        ResolveExpr(s.value, nullptr);
        if (!s.value->type.IsScalar())
            Fail(s.value->pos, "Print shows a String, a number, a Boolean or a Color, not " + Article(s.value->type));
    }

    // --- expressions ---------------------------------------------------

    // `expected`: the type the value is assigned to, if any; it settles
    // overloads that differ only in their result.
    void ResolveExpr(ExprPtr &e, const Type *expected) {
        switch (e->kind) {
            case ExprKind::Literal: e->type = e->literal.type; return;
            case ExprKind::Name: return ResolveName(e, expected);
            case ExprKind::Member: return ResolveMember(e, expected);
            case ExprKind::Call: return ResolveCall(e, expected);
            case ExprKind::New: return ResolveNew(e, expected);
            case ExprKind::Unary: return ResolveUnary(*e);
            case ExprKind::Binary: return ResolveBinary(*e);
            default: return;
        }
    }

    // A value that is the object of a member: it must be a value, not nothing.
    void ResolveObject(ExprPtr &e) {
        ResolveExpr(e, nullptr);
        if (e->type.base == Base::None) Fail(e->pos, "this gives no value to take a member of");
        if (e->type.base == Base::Nil) Fail(e->pos, "Nil has no members");
    }

    void ResolveName(ExprPtr &e, const Type *expected) {
        if (const Variable *v = FindVariable(e->name)) {
            e->kind = ExprKind::Variable;
            e->slot = v->slot;
            e->type = v->type;
            return;
        }
        std::vector<const Callable *> candidates = catalogue_.Globals(e->name);
        if (candidates.empty()) Fail(e->pos, "unknown name " + e->name + AbsentLibrariesNote("", e->name));
        std::vector<ExprPtr> none;
        const Callable *chosen = Choose(candidates, none, expected, e->pos, e->name);
        MakeInvoke(*e, chosen, nullptr, std::move(none));
    }

    // Module.Member, as Encodings.ShiftJIS, unless a variable has the module's name.
    bool ResolveModuleMember(ExprPtr &e, const Type *expected) {
        const Expr &module = *e->left;
        if (module.kind != ExprKind::Name || FindVariable(module.name) || !catalogue_.IsModule(module.name))
            return false;
        std::vector<const Callable *> candidates = catalogue_.ModuleMembers(module.name, e->name);
        if (candidates.empty()) Fail(e->pos, module.name + " has no member " + e->name);
        std::vector<ExprPtr> none;
        const Callable *chosen = Choose(candidates, none, expected, e->pos, module.name + "." + e->name);
        MakeInvoke(*e, chosen, nullptr, std::move(none));
        return true;
    }

    void ResolveMember(ExprPtr &e, const Type *expected) {
        if (ResolveModuleMember(e, expected)) return;
        ResolveObject(e->left);
        const Type &type = e->left->type;
        if (const PropertyAccess *p = catalogue_.Property(type, e->name)) {
            if (!p->index.empty())
                Fail(e->pos, p->owner + "." + p->name + " needs " + std::to_string(p->index.size()) + " argument(s): " +
                                 p->name + TypeList(p->index));
            ExprPtr object = std::move(e->left);
            MakeProperty(*e, p, std::move(object), {}, e->pos);
            return;
        }
        std::vector<const Callable *> candidates = catalogue_.Members(type, e->name);
        if (candidates.empty()) Fail(e->pos, type.Name() + " has no method or property " + e->name +
                                           AbsentLibrariesNote(type.Name(), e->name));
        std::vector<ExprPtr> none;
        const Callable *chosen = Choose(candidates, none, expected, e->pos, e->name);
        ExprPtr object = std::move(e->left);
        MakeInvoke(*e, chosen, std::move(object), std::move(none));
    }

    void ResolveCall(ExprPtr &e, const Type *expected) {
        Expr &callee = *e->left;
        for (ExprPtr &a : e->args) ResolveArgument(a);
        if (callee.kind == ExprKind::Name) {
            if (FindVariable(callee.name)) Fail(callee.pos, callee.name + " is a variable, not a method");
            std::vector<const Callable *> candidates = catalogue_.Globals(callee.name);
            if (candidates.empty()) Fail(callee.pos, "unknown method " + callee.name + AbsentLibrariesNote("", callee.name));
            const Callable *chosen = Choose(candidates, e->args, expected, callee.pos, callee.name);
            MakeInvoke(*e, chosen, nullptr, std::move(e->args));
            return;
        }
        ResolveObject(callee.left);
        const Type &type = callee.left->type;
        if (const PropertyAccess *p = catalogue_.Property(type, callee.name)) {
            if (p->index.empty() && !e->parenthesized) {
                // obj.Property as a statement
                Fail(callee.pos, p->owner + "." + p->name + " is a property; a statement cannot be just a value");
            }
            CheckIndex(*p, e->args, callee.pos);
            ExprPtr object = std::move(callee.left);
            Pos pos = callee.pos;
            MakeProperty(*e, p, std::move(object), std::move(e->args), pos);
            return;
        }
        std::vector<const Callable *> candidates = catalogue_.Members(type, callee.name);
        if (candidates.empty()) Fail(callee.pos, type.Name() + " has no method or property " +
                                           callee.name + AbsentLibrariesNote(type.Name(), callee.name));
        const Callable *chosen = Choose(candidates, e->args, expected, callee.pos, callee.name);
        ExprPtr object = std::move(callee.left);
        MakeInvoke(*e, chosen, std::move(object), std::move(e->args));
    }

    void ResolveNew(ExprPtr &e, const Type *expected) {
        (void)expected;
        Type type = NamedType(e->name, e->pos);
        for (ExprPtr &a : e->args) ResolveArgument(a);
        std::vector<const Callable *> candidates = catalogue_.Constructors(type);
        if (candidates.empty()) Fail(e->pos, "New cannot make " + Article(type));
        const Callable *chosen = Choose(candidates, e->args, nullptr, e->pos, "New " + type.Name());
        MakeInvoke(*e, chosen, nullptr, std::move(e->args));
    }

    void ResolveArgument(ExprPtr &a) {
        ResolveExpr(a, nullptr);
        if (a->type.base == Base::None) Fail(a->pos, "this gives no value to pass");
    }

    void CheckIndex(const PropertyAccess &p, std::vector<ExprPtr> &args, Pos pos) {
        if (args.size() != p.index.size())
            Fail(pos, p.owner + "." + p.name + " takes " + std::to_string(p.index.size()) + " argument(s): " + p.name +
                          TypeList(p.index));
        for (size_t i = 0; i < args.size(); ++i) {
            if (ArgumentCost(args[i]->type, p.index[i]) < 0)
                Fail(args[i]->pos, "argument " + std::to_string(i + 1) + " of " + p.name + " must be " +
                                       Article(p.index[i]) + ", not " + Article(args[i]->type));
            args[i] = Wrap(std::move(args[i]), p.index[i]);
        }
    }

    // Overloads: those whose parameters take the arguments; of those, the
    // ones needing fewest widenings; then the one whose result is the type
    // expected (or, failing that, converts to it).
    const Callable *Choose(const std::vector<const Callable *> &candidates, std::vector<ExprPtr> &args,
                           const Type *expected, Pos pos, const std::string &what) {
        std::vector<Type> given;
        for (const ExprPtr &a : args) given.push_back(a->type);
        std::vector<const Callable *> best;
        int bestCost = -1;
        const Callable *unusable = nullptr;
        for (const Callable *c : candidates) {
            if (c->params.size() != given.size()) continue;
            if (!c->problem.empty()) {
                unusable = c;
                continue;
            }
            int cost = 0;
            for (size_t i = 0; i < given.size() && cost >= 0; ++i) {
                int k = ArgumentCost(given[i], c->params[i]);
                cost = k < 0 ? -1 : cost + k;
            }
            if (cost < 0) continue;
            if (bestCost < 0 || cost < bestCost) {
                best.clear();
                bestCost = cost;
            }
            if (cost == bestCost) best.push_back(c);
        }
        if (best.empty() && unusable) Fail(pos, "cannot call " + unusable->declaration + ": " + unusable->problem);
        if (best.empty()) NoMatch(candidates, args, pos, what);
        if (best.size() > 1 && expected) {
            std::vector<const Callable *> exact, convertible;
            for (const Callable *c : best) {
                if (c->result == *expected) exact.push_back(c);
                if (Assignable(c->result, *expected)) convertible.push_back(c);
            }
            if (exact.size() == 1) best = exact;
            else if (exact.empty() && convertible.size() == 1) best = convertible;
        }
        if (best.size() > 1) {
            std::string results;
            for (const Callable *c : best) results += (results.empty() ? "" : " or ") + c->result.Name();
            Fail(pos, what + " is ambiguous here; these forms differ only in their result:" + Declarations(best) +
                          "\n  assign the result to a variable of type " + results);
        }
        const Callable *chosen = best[0];
        for (size_t i = 0; i < args.size(); ++i) args[i] = Wrap(std::move(args[i]), chosen->params[i]);
        return chosen;
    }

    [[noreturn]] void NoMatch(const std::vector<const Callable *> &candidates, const std::vector<ExprPtr> &args, Pos pos,
                              const std::string &what) {
        std::vector<Type> given;
        for (const ExprPtr &a : args) given.push_back(a->type);
        // With one form of that many parameters, point at the argument that is wrong.
        std::vector<const Callable *> sameCount;
        for (const Callable *c : candidates)
            if (c->params.size() == args.size()) sameCount.push_back(c);
        if (sameCount.size() == 1) {
            const Callable *c = sameCount[0];
            for (size_t i = 0; i < args.size(); ++i)
                if (ArgumentCost(given[i], c->params[i]) < 0)
                    Fail(args[i]->pos, "wrong argument type: argument " + std::to_string(i + 1) + " of " +
                                           c->declaration + " must be " + Article(c->params[i]) + ", not " +
                                           Article(given[i]));
        }
        Fail(pos, "wrong arguments for " + what + ": given " + TypeList(given) + "; it takes" + Declarations(candidates));
    }

    void MakeInvoke(Expr &e, const Callable *callable, ExprPtr object, std::vector<ExprPtr> args) {
        e.kind = ExprKind::Invoke;
        e.callable = callable;
        e.type = callable->result;
        e.args.clear();
        if (object) e.args.push_back(std::move(object));
        for (ExprPtr &a : args) e.args.push_back(std::move(a));
        e.left.reset();
    }

    void MakeProperty(Expr &e, const PropertyAccess *p, ExprPtr object, std::vector<ExprPtr> index, Pos pos) {
        if (!p->problem.empty()) Fail(pos, "cannot use " + p->owner + "." + p->name + ": " + p->problem);
        e.kind = ExprKind::GetProperty;
        e.property = p;
        e.type = p->type;
        e.pos = pos;
        e.left = std::move(object);
        e.args = std::move(index);
    }

    // --- operators -----------------------------------------------------

    void ResolveUnary(Expr &e) {
        ResolveExpr(e.left, nullptr);
        const Type &t = e.left->type;
        if (e.name == "-") {
            if (!t.IsNumber()) Fail(e.pos, "cannot negate " + Article(t));
        } else if (t.base != Base::Boolean && t.base != Base::Integer) {
            Fail(e.pos, "Not takes a Boolean or an Integer, not " + Article(t));
        }
        e.type = t;
    }

    // Integer with Double works in Double; the Integer side is converted.
    void Numeric(Expr &e) {
        Type result = e.left->type.base == Base::Double || e.right->type.base == Base::Double ? Type::Of(Base::Double)
                                                                                           : Type::Of(Base::Integer);
        e.left = Wrap(std::move(e.left), result);
        e.right = Wrap(std::move(e.right), result);
        e.type = result;
    }

    [[noreturn]] void BadOperands(const Expr &e) {
        Fail(e.pos, "cannot apply " + e.name + " to " + Article(e.left->type) + " and " + Article(e.right->type));
    }

    void ResolveBinary(Expr &e) {
        ResolveExpr(e.left, nullptr);
        ResolveExpr(e.right, nullptr);
        const Type l = e.left->type, r = e.right->type;
        const std::string &op = e.name;
        bool numbers = l.IsNumber() && r.IsNumber();
        if (op == "&") {
            if (!l.IsScalar() || !r.IsScalar()) BadOperands(e);
            e.type = Type::Of(Base::String);
        } else if (op == "+" && l.base == Base::String && r.base == Base::String) {
            e.type = l;
        } else if (op == "+" || op == "-" || op == "*") {
            if (!numbers) BadOperands(e);
            Numeric(e);
        } else if (op == "/") {
            if (!numbers) BadOperands(e);
            e.left = Wrap(std::move(e.left), Type::Of(Base::Double));
            e.right = Wrap(std::move(e.right), Type::Of(Base::Double));
            e.type = Type::Of(Base::Double);
        } else if (op == "\\" || op == "mod") {
            if (l.base != Base::Integer || r.base != Base::Integer) BadOperands(e);
            e.type = l;
        } else if (op == "and" || op == "or") {
            if (l != r || (l.base != Base::Boolean && l.base != Base::Integer)) BadOperands(e);
            e.type = l;
        } else {
            ResolveComparison(e, numbers);
        }
    }

    void ResolveComparison(Expr &e, bool numbers) {
        const Type l = e.left->type, r = e.right->type;
        bool equality = e.name == "=" || e.name == "<>";
        if (numbers) {
            Numeric(e);
        } else if (l.base == Base::String && r.base == Base::String) {
        } else if (equality && l == r && (l.base == Base::Boolean || l.base == Base::Color || l.base == Base::Object)) {
        } else if (equality && (l.base == Base::Nil || r.base == Base::Nil) &&
                   (l.base == Base::Object || r.base == Base::Object || l == r)) {
        } else {
            BadOperands(e);
        }
        e.type = Type::Of(Base::Boolean);
    }
};

}  // namespace

void CheckProgram(Program &program, const Catalogue &catalogue) { ProgramChecker(program, catalogue).Run(); }

}  // namespace lang
