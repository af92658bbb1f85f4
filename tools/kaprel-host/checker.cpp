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

    bool Run(ProgramError &error) {
        if (!ResolveBlock(program_.statements)) {
            error = error_;
            return false;
        }
        program_.slotCount = slotCount_;
        return true;
    }

private:
    Program &program_;
    const Catalogue &catalogue_;
    std::map<std::string, Variable> variables_;
    int slotCount_ = 0;
    ProgramError error_;

    // Every step that finds a mistake keeps it and gives false, and so does
    // every step above it.
    bool Fail(Pos pos, const std::string &message) {
        error_ = ProgramError{Stage::Check, pos, message};
        return false;
    }

    const Variable *FindVariable(const std::string &name) const {
        auto it = variables_.find(Lower(name));
        return it == variables_.end() ? nullptr : &it->second;
    }

    // The new variable, or null.
    const Variable *Declare(const std::string &name, Pos pos, const Type &type) {
        if (const Variable *v = FindVariable(name)) {
            Fail(pos, name + " is already declared, on line " + std::to_string(v->declared.line));
            return nullptr;
        }
        Variable v{name, type, slotCount_++, pos};
        return &variables_.emplace(Lower(name), v).first->second;
    }

    bool NamedType(const std::string &name, Pos pos, Type &t) {
        t = TypeNamed(name);
        if (t.base == Base::None) return Fail(pos, "unknown type " + name + AbsentLibrariesNote("", name));
        return true;
    }

    // --- statements ----------------------------------------------------

    bool ResolveBlock(Block &block) {
        for (Stmt &s : block)
            if (!ResolveStatement(s)) return false;
        return true;
    }

    // A variable Dim'd inside an If or a loop, a For's own counter
    // included, is known only there, as in the host's language.
    template <typename Resolve>
    bool InScope(Resolve resolve) {
        std::map<std::string, Variable> outer = variables_;
        bool ok = resolve();
        variables_ = std::move(outer);
        return ok;
    }

    bool ResolveStatement(Stmt &s) {
        switch (s.kind) {
            case StmtKind::Dim: return ResolveDim(s);
            case StmtKind::Assign: return ResolveAssign(s);
            case StmtKind::Call: return ResolveCallStatement(s);
            case StmtKind::If: return ResolveIf(s);
            case StmtKind::For: return ResolveFor(s);
            case StmtKind::While: return ResolveLoop(s);
            case StmtKind::Do: return ResolveLoop(s);
            case StmtKind::Exit: return true;
            case StmtKind::Print: return ResolvePrint(s);
        }
        return true;
    }

    // The value is resolved before the names are declared, so that
    // Dim x As Integer = x is an unknown name.
    bool ResolveDim(Stmt &s) {
        if (!NamedType(s.typeName, s.typePos, s.type)) return false;
        if (s.init && !Coerce(s.init, s.type, "assign")) return false;
        for (size_t i = 0; i < s.names.size(); ++i) {
            const Variable *v = Declare(s.names[i], s.namePos[i], s.type);
            if (!v) return false;
            s.slots.push_back(v->slot);
        }
        return true;
    }

    // The value may be converted to the target's type: an Integer widens to a
    // Double, a Double is truncated into an Integer.
    bool Coerce(ExprPtr &value, const Type &to, const char *verb) {
        if (!ResolveExpr(value, &to)) return false;
        if (!Assignable(value->type, to))
            return Fail(value->pos, std::string("cannot ") + verb + " " + Article(value->type) + " to " + Article(to));
        value = Wrap(std::move(value), to);
        return true;
    }

    bool ResolveAssign(Stmt &s) {
        Expr &target = *s.target;
        if (target.kind == ExprKind::Name) {
            const Variable *v = FindVariable(target.name);
            if (!v) return Fail(target.pos, "unknown variable " + target.name + " (Dim it first)");
            target.kind = ExprKind::Variable;
            target.slot = v->slot;
            target.type = v->type;
        } else if (!ResolveSettable(target)) {
            return false;
        }
        Type to = target.type;
        return Coerce(s.value, to, "assign");
    }

    // obj.property = value, obj.property(index) = value
    bool ResolveSettable(Expr &target) {
        Expr *member = target.kind == ExprKind::Member ? &target : target.left.get();
        if (target.kind == ExprKind::Call && member->kind != ExprKind::Member)
            return Fail(target.pos, "only a variable or a property can be assigned to");
        if (!ResolveObject(member->left)) return false;
        const PropertyAccess *p = catalogue_.Property(member->left->type, member->name);
        if (!p) return Fail(member->pos, member->left->type.Name() + " has no property " + member->name);
        if (p->ReadOnly()) return Fail(member->pos, p->owner + "." + p->name + " is read-only");
        std::vector<ExprPtr> index;
        if (target.kind == ExprKind::Call) index = std::move(target.args);
        for (ExprPtr &a : index)
            if (!ResolveArgument(a)) return false;
        if (!CheckIndex(*p, index, member->pos)) return false;
        ExprPtr object = std::move(member->left);
        return MakeProperty(target, p, std::move(object), std::move(index), member->pos);
    }

    bool ResolveCallStatement(Stmt &s) {
        Expr &call = *s.value;
        if (call.left->kind == ExprKind::Name) {
            if (FindVariable(call.left->name))
                return Fail(call.pos, call.left->name + " is a variable; a statement cannot be just a value");
        }
        if (!ResolveCall(s.value, nullptr)) return false;
        if (s.value->kind == ExprKind::GetProperty)
            return Fail(s.value->pos, s.value->property->owner + "." + s.value->property->name +
                                          " is a property; a statement cannot be just a value");
        return true;
    }

    bool ResolveCondition(ExprPtr &cond) {
        Type boolean = Type::Of(Base::Boolean);
        if (!ResolveExpr(cond, &boolean)) return false;
        if (cond->type.base != Base::Boolean)
            return Fail(cond->pos, "a condition must be a Boolean, not " + Article(cond->type));
        return true;
    }

    bool ResolveIf(Stmt &s) {
        for (ExprPtr &cond : s.conds)
            if (!ResolveCondition(cond)) return false;
        for (Block &b : s.blocks)
            if (!InScope([&] { return ResolveBlock(b); })) return false;
        return true;
    }

    // While c ... Wend; Do [Until c] ... Loop [Until c]. A Dim in the body is
    // known only there; the condition after it is outside.
    bool ResolveLoop(Stmt &s) {
        for (ExprPtr &cond : s.conds)
            if (!ResolveCondition(cond)) return false;
        if (s.before && !ResolveCondition(s.before)) return false;
        if (!InScope([&] { return ResolveBlock(s.blocks[0]); })) return false;
        return !s.after || ResolveCondition(s.after);
    }

    bool ResolveFor(Stmt &s) {
        return InScope([&] { return ResolveForInScope(s); });
    }

    bool ResolveForInScope(Stmt &s) {
        const Variable *v = nullptr;
        if (!s.typeName.empty()) {
            Type t;
            if (!NamedType(s.typeName, s.typePos, t)) return false;
            v = Declare(s.names[0], s.namePos[0], t);
            if (!v) return false;
        } else {
            v = FindVariable(s.names[0]);
            if (!v) return Fail(s.namePos[0], "unknown variable " + s.names[0] + " (Dim it first, or write For " + s.names[0] + " As Integer = ...)");
        }
        if (!v->type.IsNumber())
            return Fail(s.namePos[0], "a For counts with an Integer or a Double, not " + Article(v->type));
        s.type = v->type;
        s.slots.push_back(v->slot);
        if (!Coerce(s.init, s.type, "count from") || !Coerce(s.limit, s.type, "count to")) return false;
        if (s.step && !Coerce(s.step, s.type, "step by")) return false;
        return ResolveBlock(s.blocks[0]);
    }

    bool ResolvePrint(Stmt &s) {
        if (!s.value) return true;
        if (!ResolveExpr(s.value, nullptr)) return false;
        if (!s.value->type.IsScalar())
            return Fail(s.value->pos, "Print shows a String, a number, a Boolean or a Color, not " + Article(s.value->type));
        return true;
    }

    // --- expressions ---------------------------------------------------

    // `expected`: the type the value is assigned to, if any; it settles
    // overloads that differ only in their result.
    bool ResolveExpr(ExprPtr &e, const Type *expected) {
        switch (e->kind) {
            case ExprKind::Literal: e->type = e->literal.type; return true;
            case ExprKind::Name: return ResolveName(e, expected);
            case ExprKind::Member: return ResolveMember(e, expected);
            case ExprKind::Call: return ResolveCall(e, expected);
            case ExprKind::New: return ResolveNew(e, expected);
            case ExprKind::Unary: return ResolveUnary(*e);
            case ExprKind::Binary: return ResolveBinary(*e);
            default: return true;
        }
    }

    // A value that is the object of a member: it must be a value, not nothing.
    bool ResolveObject(ExprPtr &e) {
        if (!ResolveExpr(e, nullptr)) return false;
        if (e->type.base == Base::None) return Fail(e->pos, "this gives no value to take a member of");
        if (e->type.base == Base::Nil) return Fail(e->pos, "Nil has no members");
        return true;
    }

    bool ResolveName(ExprPtr &e, const Type *expected) {
        if (const Variable *v = FindVariable(e->name)) {
            e->kind = ExprKind::Variable;
            e->slot = v->slot;
            e->type = v->type;
            return true;
        }
        std::vector<const Callable *> candidates = catalogue_.Globals(e->name);
        if (candidates.empty()) return Fail(e->pos, "unknown name " + e->name + AbsentLibrariesNote("", e->name));
        std::vector<ExprPtr> none;
        const Callable *chosen = Choose(candidates, none, expected, e->pos, e->name);
        if (!chosen) return false;
        MakeInvoke(*e, chosen, nullptr, std::move(none));
        return true;
    }

    // Module.Member, as Encodings.ShiftJIS, unless a variable has the
    // module's name: false with `resolved` unset when it is not one.
    bool ResolveModuleMember(ExprPtr &e, const Type *expected, bool &resolved) {
        resolved = false;
        const Expr &module = *e->left;
        if (module.kind != ExprKind::Name || FindVariable(module.name) || !catalogue_.IsModule(module.name))
            return true;
        resolved = true;
        std::vector<const Callable *> candidates = catalogue_.ModuleMembers(module.name, e->name);
        if (candidates.empty()) return Fail(e->pos, module.name + " has no member " + e->name);
        std::vector<ExprPtr> none;
        const Callable *chosen = Choose(candidates, none, expected, e->pos, module.name + "." + e->name);
        if (!chosen) return false;
        MakeInvoke(*e, chosen, nullptr, std::move(none));
        return true;
    }

    bool ResolveMember(ExprPtr &e, const Type *expected) {
        bool resolved = false;
        if (!ResolveModuleMember(e, expected, resolved)) return false;
        if (resolved) return true;
        if (!ResolveObject(e->left)) return false;
        const Type &type = e->left->type;
        if (const PropertyAccess *p = catalogue_.Property(type, e->name)) {
            if (!p->index.empty())
                return Fail(e->pos, p->owner + "." + p->name + " needs " + std::to_string(p->index.size()) + " argument(s): " +
                                 p->name + TypeList(p->index));
            ExprPtr object = std::move(e->left);
            return MakeProperty(*e, p, std::move(object), {}, e->pos);
        }
        std::vector<const Callable *> candidates = catalogue_.Members(type, e->name);
        if (candidates.empty())
            return Fail(e->pos, type.Name() + " has no method or property " + e->name +
                                    AbsentLibrariesNote(type.Name(), e->name));
        std::vector<ExprPtr> none;
        const Callable *chosen = Choose(candidates, none, expected, e->pos, e->name);
        if (!chosen) return false;
        ExprPtr object = std::move(e->left);
        MakeInvoke(*e, chosen, std::move(object), std::move(none));
        return true;
    }

    bool ResolveCall(ExprPtr &e, const Type *expected) {
        Expr &callee = *e->left;
        for (ExprPtr &a : e->args)
            if (!ResolveArgument(a)) return false;
        if (callee.kind == ExprKind::Name) {
            if (FindVariable(callee.name)) return Fail(callee.pos, callee.name + " is a variable, not a method");
            std::vector<const Callable *> candidates = catalogue_.Globals(callee.name);
            if (candidates.empty())
                return Fail(callee.pos, "unknown method " + callee.name + AbsentLibrariesNote("", callee.name));
            const Callable *chosen = Choose(candidates, e->args, expected, callee.pos, callee.name);
            if (!chosen) return false;
            MakeInvoke(*e, chosen, nullptr, std::move(e->args));
            return true;
        }
        if (!ResolveObject(callee.left)) return false;
        const Type &type = callee.left->type;
        if (const PropertyAccess *p = catalogue_.Property(type, callee.name)) {
            if (p->index.empty() && !e->parenthesized) {
                // obj.Property as a statement
                return Fail(callee.pos, p->owner + "." + p->name + " is a property; a statement cannot be just a value");
            }
            if (!CheckIndex(*p, e->args, callee.pos)) return false;
            ExprPtr object = std::move(callee.left);
            Pos pos = callee.pos;
            return MakeProperty(*e, p, std::move(object), std::move(e->args), pos);
        }
        std::vector<const Callable *> candidates = catalogue_.Members(type, callee.name);
        if (candidates.empty())
            return Fail(callee.pos, type.Name() + " has no method or property " + callee.name +
                                        AbsentLibrariesNote(type.Name(), callee.name));
        const Callable *chosen = Choose(candidates, e->args, expected, callee.pos, callee.name);
        if (!chosen) return false;
        ExprPtr object = std::move(callee.left);
        MakeInvoke(*e, chosen, std::move(object), std::move(e->args));
        return true;
    }

    bool ResolveNew(ExprPtr &e, const Type *expected) {
        (void)expected;
        Type type;
        if (!NamedType(e->name, e->pos, type)) return false;
        for (ExprPtr &a : e->args)
            if (!ResolveArgument(a)) return false;
        std::vector<const Callable *> candidates = catalogue_.Constructors(type);
        if (candidates.empty()) return Fail(e->pos, "New cannot make " + Article(type));
        const Callable *chosen = Choose(candidates, e->args, nullptr, e->pos, "New " + type.Name());
        if (!chosen) return false;
        MakeInvoke(*e, chosen, nullptr, std::move(e->args));
        return true;
    }

    bool ResolveArgument(ExprPtr &a) {
        if (!ResolveExpr(a, nullptr)) return false;
        if (a->type.base == Base::None) return Fail(a->pos, "this gives no value to pass");
        return true;
    }

    bool CheckIndex(const PropertyAccess &p, std::vector<ExprPtr> &args, Pos pos) {
        if (args.size() != p.index.size())
            return Fail(pos, p.owner + "." + p.name + " takes " + std::to_string(p.index.size()) + " argument(s): " + p.name +
                          TypeList(p.index));
        for (size_t i = 0; i < args.size(); ++i) {
            if (ArgumentCost(args[i]->type, p.index[i]) < 0)
                return Fail(args[i]->pos, "argument " + std::to_string(i + 1) + " of " + p.name + " must be " +
                                       Article(p.index[i]) + ", not " + Article(args[i]->type));
            args[i] = Wrap(std::move(args[i]), p.index[i]);
        }
        return true;
    }

    // Overloads: those whose parameters take the arguments; of those, the
    // ones needing fewest widenings; then the one whose result is the type
    // expected (or, failing that, converts to it). Null where none is.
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
        if (best.empty() && unusable) {
            Fail(pos, "cannot call " + unusable->declaration + ": " + unusable->problem);
            return nullptr;
        }
        if (best.empty()) {
            NoMatch(candidates, args, pos, what);
            return nullptr;
        }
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
            return nullptr;
        }
        const Callable *chosen = best[0];
        for (size_t i = 0; i < args.size(); ++i) args[i] = Wrap(std::move(args[i]), chosen->params[i]);
        return chosen;
    }

    void NoMatch(const std::vector<const Callable *> &candidates, const std::vector<ExprPtr> &args, Pos pos,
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
                    return (void)Fail(args[i]->pos, "wrong argument type: argument " + std::to_string(i + 1) + " of " +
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

    bool MakeProperty(Expr &e, const PropertyAccess *p, ExprPtr object, std::vector<ExprPtr> index, Pos pos) {
        if (!p->problem.empty()) return Fail(pos, "cannot use " + p->owner + "." + p->name + ": " + p->problem);
        e.kind = ExprKind::GetProperty;
        e.property = p;
        e.type = p->type;
        e.pos = pos;
        e.left = std::move(object);
        e.args = std::move(index);
        return true;
    }

    // --- operators -----------------------------------------------------

    bool ResolveUnary(Expr &e) {
        if (!ResolveExpr(e.left, nullptr)) return false;
        const Type &t = e.left->type;
        if (e.name == "-") {
            if (!t.IsNumber()) return Fail(e.pos, "cannot negate " + Article(t));
        } else if (t.base != Base::Boolean && t.base != Base::Integer) {
            return Fail(e.pos, "Not takes a Boolean or an Integer, not " + Article(t));
        }
        e.type = t;
        return true;
    }

    // Integer with Double works in Double; the Integer side is converted.
    void Numeric(Expr &e) {
        Type result = e.left->type.base == Base::Double || e.right->type.base == Base::Double ? Type::Of(Base::Double)
                                                                                           : Type::Of(Base::Integer);
        e.left = Wrap(std::move(e.left), result);
        e.right = Wrap(std::move(e.right), result);
        e.type = result;
    }

    bool BadOperands(const Expr &e) {
        return Fail(e.pos, "cannot apply " + e.name + " to " + Article(e.left->type) + " and " + Article(e.right->type));
    }

    bool ResolveBinary(Expr &e) {
        if (!ResolveExpr(e.left, nullptr) || !ResolveExpr(e.right, nullptr)) return false;
        const Type l = e.left->type, r = e.right->type;
        const std::string &op = e.name;
        bool numbers = l.IsNumber() && r.IsNumber();
        if (op == "&") {
            if (!l.IsScalar() || !r.IsScalar()) return BadOperands(e);
            e.type = Type::Of(Base::String);
        } else if (op == "+" && l.base == Base::String && r.base == Base::String) {
            e.type = l;
        } else if (op == "+" || op == "-" || op == "*") {
            if (!numbers) return BadOperands(e);
            Numeric(e);
        } else if (op == "/") {
            if (!numbers) return BadOperands(e);
            e.left = Wrap(std::move(e.left), Type::Of(Base::Double));
            e.right = Wrap(std::move(e.right), Type::Of(Base::Double));
            e.type = Type::Of(Base::Double);
        } else if (op == "\\" || op == "mod") {
            if (l.base != Base::Integer || r.base != Base::Integer) return BadOperands(e);
            e.type = l;
        } else if (op == "and" || op == "or") {
            if (l != r || (l.base != Base::Boolean && l.base != Base::Integer)) return BadOperands(e);
            e.type = l;
        } else {
            return ResolveComparison(e, numbers);
        }
        return true;
    }

    bool ResolveComparison(Expr &e, bool numbers) {
        const Type l = e.left->type, r = e.right->type;
        bool equality = e.name == "=" || e.name == "<>";
        if (numbers) {
            Numeric(e);
        } else if (l.base == Base::String && r.base == Base::String) {
        } else if (equality && l == r && (l.base == Base::Boolean || l.base == Base::Color || l.base == Base::Object)) {
        } else if (equality && (l.base == Base::Nil || r.base == Base::Nil) &&
                   (l.base == Base::Object || r.base == Base::Object || l == r)) {
        } else {
            return BadOperands(e);
        }
        e.type = Type::Of(Base::Boolean);
        return true;
    }
};

}  // namespace

bool CheckProgram(Program &program, const Catalogue &catalogue, ProgramError &error) {
    return ProgramChecker(program, catalogue).Run(error);
}

}  // namespace lang
