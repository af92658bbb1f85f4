#include "tools/kaprel-host/interpreter.h"

#include <new>

#include "tools/kaprel-host/routines.h"
#include "tools/kaprel-host/stopping.h"

namespace lang {

namespace {

[[noreturn]] void Fail(Pos pos, const std::string &message) { throw ProgramError{Stage::Run, pos, message}; }

// Asked before each statement and each round of a loop, so that a loop with
// an empty body stops too.
void StopIfAsked(Pos pos) {
    if (StopAsked()) throw ProgramError{Stage::Stop, pos, StopReason() + " at line " + std::to_string(pos.line)};
}

// Integer arithmetic wraps at 32 bits, as the host's does.
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// s & t and s + t: a String longer than an Integer can count is refused,
// and one there is no memory for stops the program saying so.
Value Joined(Pos pos, const std::string &a, const std::string &b) {
    size_t n = a.size() + b.size();
    if (n > kMostStringBytes) Fail(pos, TooLongForAString(n));
    try {
        std::string joined;
        joined.reserve(n);
        joined.append(a).append(b);
        return Value::String(std::move(joined));
    } catch (const std::bad_alloc &) {
        Fail(pos, NoMemoryForAString(n));
    }
}

// A variable's value, copied for the expression that reads it.
Value Read(const Value &value, const Expr &e) {
    try {
        return value;
    } catch (const std::bad_alloc &) {
        Fail(e.pos, NoMemoryForAString(value.text.size()) + " (a copy of " + e.name + ")");
    }
}

template <typename T>
bool Ordered(const std::string &op, const T &l, const T &r) {
    if (op == "=") return l == r;
    if (op == "<>") return l != r;
    if (op == "<") return l < r;
    if (op == ">") return l > r;
    if (op == "<=") return l <= r;
    return l >= r;
}

}  // namespace

Interpreter::Interpreter(const Program &program, Context &context, std::ostream &out)
    : program_(program), context_(context), out_(out) {}

void Interpreter::Run() {
    slots_.assign(static_cast<size_t>(program_.slotCount), Value{});
    Exec(program_.statements);
}

// Memory that runs out where no part of the program names what it was for
// stops the program at the statement that wanted it. An Exit stops every
// block on its way out to the loop it leaves.
void Interpreter::Exec(const Block &block) {
    for (const Stmt &s : block) {
        StopIfAsked(s.pos);
        try {
            ExecStatement(s);
        } catch (const std::bad_alloc &) {
            Fail(s.pos, "not enough memory for what this statement needs");
        }
        if (exiting_) return;
    }
}

// After a loop's body: whether the loop ends because of an Exit, counting
// itself as left.
bool Interpreter::Leaving() {
    if (!exiting_) return false;
    --exiting_;
    return true;
}

void Interpreter::ExecStatement(const Stmt &s) {
    switch (s.kind) {
        case StmtKind::Dim:
            for (int slot : s.slots) slots_[static_cast<size_t>(slot)] = s.init ? Eval(*s.init) : DefaultOf(s.type);
            return;
        case StmtKind::Assign: return Assign(*s.target, Eval(*s.value));
        case StmtKind::Call: Eval(*s.value); return;
        case StmtKind::Print:
            if (s.value) out_ << TextOf(Eval(*s.value));
            out_ << '\n';
            return;
        case StmtKind::If:
            for (size_t i = 0; i < s.conds.size(); ++i) {
                if (Eval(*s.conds[i]).boolean) return Exec(s.blocks[i]);
            }
            if (s.blocks.size() > s.conds.size()) Exec(s.blocks.back());
            return;
        case StmtKind::For: return ExecFor(s);
        case StmtKind::While: return ExecWhile(s);
        case StmtKind::Do: return ExecDo(s);
        case StmtKind::Exit: exiting_ = s.levels; return;
    }
}

// The counter lives in its variable: the body may change it, and after the
// loop it holds the first value past the limit. A count that would leave
// the Integer range ends the loop.
void Interpreter::ExecFor(const Stmt &s) {
    Value &counter = slots_[static_cast<size_t>(s.slots[0])];
    Value limit = Eval(*s.limit);
    Value step = s.step ? Eval(*s.step) : Convert(Value::Integer(1), s.type);
    counter = Eval(*s.init);
    if (s.type.base == Base::Integer) {
        if (step.integer == 0) Fail(s.step->pos, "a For with Step 0 never ends");
        for (;;) {
            Value &c = slots_[static_cast<size_t>(s.slots[0])];
            if (step.integer > 0 ? c.integer > limit.integer : c.integer < limit.integer) return;
            StopIfAsked(s.pos);
            Exec(s.blocks[0]);
            if (Leaving()) return;
            Value &after = slots_[static_cast<size_t>(s.slots[0])];
            int64_t next = static_cast<int64_t>(after.integer) + step.integer;
            if (next > INT32_MAX || next < INT32_MIN) return;
            after = Value::Integer(static_cast<int32_t>(next));
        }
    }
    if (step.number == 0 || step.number != step.number) Fail(s.step->pos, "a For with Step 0 never ends");
    for (;;) {
        Value &c = slots_[static_cast<size_t>(s.slots[0])];
        if (!(step.number > 0 ? c.number <= limit.number : c.number >= limit.number)) return;
        StopIfAsked(s.pos);
        Exec(s.blocks[0]);
        if (Leaving()) return;
        Value &after = slots_[static_cast<size_t>(s.slots[0])];
        after = Value::Double(after.number + step.number);
    }
}

void Interpreter::ExecWhile(const Stmt &s) {
    while (Eval(*s.conds[0]).boolean) {
        StopIfAsked(s.pos);
        Exec(s.blocks[0]);
        if (Leaving()) return;
    }
}

void Interpreter::ExecDo(const Stmt &s) {
    for (;;) {
        if (s.before && Eval(*s.before).boolean) return;
        StopIfAsked(s.pos);
        Exec(s.blocks[0]);
        if (Leaving()) return;
        if (s.after && Eval(*s.after).boolean) return;
    }
}

void Interpreter::Assign(const Expr &target, Value value) {
    if (target.kind == ExprKind::Variable) {
        slots_[static_cast<size_t>(target.slot)] = std::move(value);
        return;
    }
    const PropertyAccess &p = *target.property;
    Value object = Eval(*target.left);
    NeedObject(object, target.pos, p.name);
    if (p.setter) return SetRoutineProperty(p, object, value, target.pos);
    Invocation call;
    call.args.push_back(object);
    for (Value &v : Arguments(target.args)) call.args.push_back(std::move(v));
    call.args.push_back(std::move(value));
    call.pos = target.pos;
    call.context = &context_;
    p.set(call);
}

std::vector<Value> Interpreter::Arguments(const std::vector<ExprPtr> &args) {
    std::vector<Value> values;
    for (const ExprPtr &a : args) values.push_back(Eval(*a));
    return values;
}

// The host stops a program that calls a member of Nil before anything is
// called.
void Interpreter::NeedObject(const Value &object, Pos pos, const std::string &what) {
    if (object.type.base == Base::Object && !object.object())
        Fail(pos, "Nil object: " + what + " of a " + object.type.cls + " that is Nil");
}

Value Interpreter::Eval(const Expr &e) {
    switch (e.kind) {
        case ExprKind::Literal: return e.literal;
        case ExprKind::Variable: return Read(slots_[static_cast<size_t>(e.slot)], e);
        case ExprKind::Invoke: return Invoke(e);
        case ExprKind::GetProperty: return GetProperty(e);
        case ExprKind::Convert: return Convert(Eval(*e.left), e.type);
        case ExprKind::Unary: return Unary(e);
        case ExprKind::Binary: return Binary(e);
        default: Fail(e.pos, "this expression was not resolved");
    }
}

Value Interpreter::Invoke(const Expr &e) {
    const Callable &c = *e.callable;
    std::vector<Value> args = Arguments(e.args);
    if (!c.owner.empty() && !c.constructor && !c.inModule) NeedObject(args[0], e.pos, c.name);
    if (!c.builtin) return CallLibraryRoutine(c, args, e.pos);
    Invocation call;
    call.callable = &c;
    call.args = std::move(args);
    call.pos = e.pos;
    call.context = &context_;
    return c.builtin(call);
}

Value Interpreter::GetProperty(const Expr &e) {
    const PropertyAccess &p = *e.property;
    Value object = Eval(*e.left);
    NeedObject(object, e.pos, p.name);
    if (p.getter) return GetRoutineProperty(p, object);
    Invocation call;
    call.args.push_back(object);
    for (Value &v : Arguments(e.args)) call.args.push_back(std::move(v));
    call.pos = e.pos;
    call.context = &context_;
    return p.get(call);
}

Value Interpreter::Unary(const Expr &e) {
    Value v = Eval(*e.left);
    if (e.name == "not") return v.type.base == Base::Boolean ? Value::Boolean(!v.boolean) : Value::Integer(~v.integer);
    if (v.type.base == Base::Double) return Value::Double(-v.number);
    return Value::Integer(Wrap32(-static_cast<int64_t>(v.integer)));
}

Value Interpreter::Binary(const Expr &e) {
    const std::string &op = e.name;
    Value l = Eval(*e.left);
    // And and Or on Booleans look at the right side only when they must.
    if (l.type.base == Base::Boolean && op == "and" && !l.boolean) return Value::Boolean(false);
    if (l.type.base == Base::Boolean && op == "or" && l.boolean) return Value::Boolean(true);
    Value r = Eval(*e.right);
    if (op == "&") return Joined(e.pos, TextOf(l), TextOf(r));
    if (op == "and" || op == "or") {
        if (l.type.base == Base::Boolean) return r;
        return Value::Integer(op == "and" ? (l.integer & r.integer) : (l.integer | r.integer));
    }
    if (e.type.base == Base::String) return Joined(e.pos, l.text, r.text);
    if (e.type.base == Base::Boolean) return Compare(e, l, r);
    if (e.type.base == Base::Double) {
        if (op == "+") return Value::Double(l.number + r.number);
        if (op == "-") return Value::Double(l.number - r.number);
        if (op == "*") return Value::Double(l.number * r.number);
        return Value::Double(l.number / r.number);
    }
    int64_t a = l.integer, b = r.integer;
    if (op == "+") return Value::Integer(Wrap32(a + b));
    if (op == "-") return Value::Integer(Wrap32(a - b));
    if (op == "*") return Value::Integer(Wrap32(a * b));
    if (b == 0) Fail(e.pos, "division by zero");
    if (op == "\\") return Value::Integer(Wrap32(a / b));
    return Value::Integer(Wrap32(a % b));
}

Value Interpreter::Compare(const Expr &e, const Value &l, const Value &r) {
    const std::string &op = e.name;
    switch (l.type.base) {
        case Base::Integer: return Value::Boolean(Ordered(op, l.integer, r.integer));
        case Base::Double: return Value::Boolean(Ordered(op, l.number, r.number));
        case Base::String: return Value::Boolean(Ordered(op, l.text, r.text));
        case Base::Boolean: return Value::Boolean(Ordered(op, l.boolean, r.boolean));
        case Base::Color: return Value::Boolean(Ordered(op, l.color, r.color));
        default: return Value::Boolean(Ordered(op, l.object(), r.object()));
    }
}

}  // namespace lang
