/*
 * Runs a program by walking its resolved tree: Exec takes the statements of a block in order, Eval
 * works out expressions, and variables live in slots_ by number. A mistake is not thrown but
 * recorded in the shared Context; the code that evaluated something then looks at Stopped() before
 * using the value, and so the run unwinds to Run, which hands the mistake out. Exit unwinds in a
 * similar way through exiting_, which the loops count down. Code added here has to make the same
 * checks, or it would work with the empty Value a failure returns.
 */
#include "tools/kaprel-host/interpreter.h"

#include "tools/kaprel-host/memory_reserve.h"
#include "tools/kaprel-host/routines.h"
#include "tools/kaprel-host/stopping.h"

namespace lang {

namespace {

// Integer arithmetic wraps at 32 bits, as the host's does.
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// s & t and s + t: a String longer than an Integer can count is refused,
// and one there is no memory for stops the program saying so.
Value Joined(Context &context, Pos pos, const std::string &a, const std::string &b) {
    size_t n = a.size() + b.size();
    if (n > kMostStringBytes) {
        context.Stop(Stage::Run, pos, TooLongForAString(n));
        return Value{};
    }
    // Room is asked for before the string is built, with one byte more for the terminating zero;
    // the reserve below then allocates once.
    if (!RoomFor(static_cast<uint64_t>(n) + 1)) {
        context.Stop(Stage::Run, pos, NoMemoryForAString(n));
        return Value{};
    }
    std::string joined;
    joined.reserve(n);
    joined.append(a).append(b);
    return Value::String(std::move(joined));
}

// Copies of fewer bytes come from what the heap holds already.
const size_t kCheckedCopyBytes = 65536;

// A variable's value, copied for the expression that reads it.
Value Read(Context &context, const Value &value, const Expr &e) {
    // The copy belongs to the expression, so a later change to the variable does not alter an
    // operand already read.
    size_t n = value.text.size();
    if (n >= kCheckedCopyBytes && !RoomFor(static_cast<uint64_t>(n) + 1)) {
        context.Stop(Stage::Run, e.pos, NoMemoryForAString(n) + " (a copy of " + e.name + ")");
        return Value{};
    }
    return value;
}

// An operator that is not one of the first five counts as ">=". With a NaN on either side "<>" is
// true and the others are false.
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

// Keeps references, so the program, the context and the stream must outlive the interpreter.
Interpreter::Interpreter(const Program &program, Context &context, std::ostream &out)
    : program_(program), context_(context), out_(out) {}

// Starts from fresh slots. `stopped` is written only when the run did not reach its end.
bool Interpreter::Run(ProgramError &stopped) {
    slots_.assign(static_cast<size_t>(program_.slotCount), Value{});
    Exec(program_.statements);
    if (!Stopped()) return true;
    stopped = context_.mistake;
    return false;
}

// The empty Value lets a caller stop and return in one line; it is not a result to use.
Value Interpreter::Fail(Pos pos, const std::string &message) {
    context_.Stop(Stage::Run, pos, message);
    return Value{};
}

// Whether the run ends here: stopped already, or asked to stop from outside.
// Asked before each statement and each round of a loop, so that a loop with
// an empty body stops too.
bool Interpreter::Ending(Pos pos) {
    if (StopAsked()) context_.Stop(Stage::Stop, pos, StopReason() + " at line " + std::to_string(pos.line));
    return Stopped();
}

// An Exit stops every block on its way out to the loop it leaves, and so
// does a stop.
void Interpreter::Exec(const Block &block) {
    for (const Stmt &s : block) {
        if (Ending(s.pos)) return;
        ExecStatement(s);
        // Asked after the statement, when its allocations are done. A mistake already recorded is
        // kept, as it is the more exact one.
        if (MemoryRanShort() && !Stopped()) Fail(s.pos, "not enough memory for what this statement needs");
        if (exiting_ || Stopped()) return;
    }
}

// After a loop's body: whether the loop ends because of an Exit, counting
// itself as left.
bool Interpreter::Leaving() {
    // Exit from two loops sets exiting_ to 2: the inner loop ends and leaves 1, the outer ends and
    // leaves 0, and the statement after the outer loop runs.
    if (!exiting_) return false;
    --exiting_;
    return true;
}

void Interpreter::ExecStatement(const Stmt &s) {
    switch (s.kind) {
        case StmtKind::Dim:
            // The initial value is worked out again for each variable, so a call in it runs once
            // per name. On a stop the variable keeps what it held.
            for (int slot : s.slots) {
                Value v = s.init ? Eval(*s.init) : DefaultOf(s.type);
                if (Stopped()) return;
                slots_[static_cast<size_t>(slot)] = std::move(v);
            }
            return;
        case StmtKind::Assign: {
            // The value comes before the target: the object and the indexes on the left are
            // evaluated after the right side.
            Value v = Eval(*s.value);
            if (Stopped()) return;
            return Assign(*s.target, std::move(v));
        }
        case StmtKind::Call: Eval(*s.value); return;
        case StmtKind::Print:
            // Print without a value writes just the line end; with one, nothing is written if
            // evaluating it stops the program.
            if (s.value) {
                Value v = Eval(*s.value);
                if (Stopped()) return;
                out_ << TextOf(v);
            }
            out_ << '\n';
            return;
        case StmtKind::If:
            // Conditions are tried in order up to the first true one; those after it are not
            // evaluated.
            for (size_t i = 0; i < s.conds.size(); ++i) {
                Value c = Eval(*s.conds[i]);
                if (Stopped()) return;
                if (c.boolean) return Exec(s.blocks[i]);
            }
            // One block more than there are conditions is the Else.
            if (s.blocks.size() > s.conds.size()) Exec(s.blocks.back());
            return;
        case StmtKind::For: return ExecFor(s);
        case StmtKind::While: return ExecWhile(s);
        case StmtKind::Do: return ExecDo(s);
        // Only notes how many loops to leave; Exec and the loops do the leaving.
        case StmtKind::Exit: exiting_ = s.levels; return;
    }
}

// The counter lives in its variable: the body may change it, and after the
// loop it holds the first value past the limit. A count that would leave
// the Integer range ends the loop.
void Interpreter::ExecFor(const Stmt &s) {
    Value &counter = slots_[static_cast<size_t>(s.slots[0])];
    // Limit, step and first value are worked out once, in this order, before the counter changes,
    // so "For i = i To i * 2" uses the old i throughout.
    Value limit = Eval(*s.limit);
    if (Stopped()) return;
    Value step = s.step ? Eval(*s.step) : Convert(Value::Integer(1), s.type);
    if (Stopped()) return;
    Value first = Eval(*s.init);
    if (Stopped()) return;
    counter = std::move(first);
    if (s.type.base == Base::Integer) {
        // A step that was left out is 1, so a zero here means s.step exists and its position can
        // be used.
        if (step.integer == 0) {
            Fail(s.step->pos, "a For with Step 0 never ends");
            return;
        }
        for (;;) {
            Value &c = slots_[static_cast<size_t>(s.slots[0])];
            // Tested before the body, which may thus not run at all. From 1 to 10 by 4 the body
            // sees 1, 5 and 9, and the counter ends as 13.
            if (step.integer > 0 ? c.integer > limit.integer : c.integer < limit.integer) return;
            if (Ending(s.pos)) return;
            Exec(s.blocks[0]);
            if (Stopped() || Leaving()) return;
            Value &after = slots_[static_cast<size_t>(s.slots[0])];
            // Added in 64 bits to see the overflow: up to 2147483647 by 1, the next count does not
            // fit, so the loop ends with the counter still at 2147483647.
            int64_t next = static_cast<int64_t>(after.integer) + step.integer;
            if (next > INT32_MAX || next < INT32_MIN) return;
            after = Value::Integer(static_cast<int32_t>(next));
        }
    }
    // A NaN is the one number unequal to itself; such a step is refused like 0.
    if (step.number == 0 || step.number != step.number) {
        Fail(s.step->pos, "a For with Step 0 never ends");
        return;
    }
    for (;;) {
        Value &c = slots_[static_cast<size_t>(s.slots[0])];
        // Asks whether to go on and negates that, so that a NaN in the counter or the limit ends
        // the loop.
        if (!(step.number > 0 ? c.number <= limit.number : c.number >= limit.number)) return;
        if (Ending(s.pos)) return;
        Exec(s.blocks[0]);
        if (Stopped() || Leaving()) return;
        Value &after = slots_[static_cast<size_t>(s.slots[0])];
        // Rounding adds up: from 0 to 1 by 0.1, ten additions give 0.9999999999999999, so the body
        // runs an eleventh time.
        after = Value::Double(after.number + step.number);
    }
}

// The condition is evaluated anew before each round, and a stop while evaluating it ends the loop
// as well.
void Interpreter::ExecWhile(const Stmt &s) {
    for (;;) {
        Value c = Eval(*s.conds[0]);
        if (Stopped() || !c.boolean) return;
        if (Ending(s.pos)) return;
        Exec(s.blocks[0]);
        if (Stopped() || Leaving()) return;
    }
}

// Both conditions say when to end, not when to go on. With neither, the loop runs until an Exit or
// a stop. An Exit in the body leaves without evaluating the condition after it.
void Interpreter::ExecDo(const Stmt &s) {
    for (;;) {
        if (s.before) {
            Value c = Eval(*s.before);
            if (Stopped() || c.boolean) return;
        }
        if (Ending(s.pos)) return;
        Exec(s.blocks[0]);
        if (Stopped() || Leaving()) return;
        if (s.after) {
            Value c = Eval(*s.after);
            if (Stopped() || c.boolean) return;
        }
    }
}

// A variable takes the value directly. For a property the object is evaluated and checked for Nil
// before its indexes, so a Nil object stops the program before they have any effect.
void Interpreter::Assign(const Expr &target, Value value) {
    if (target.kind == ExprKind::Variable) {
        slots_[static_cast<size_t>(target.slot)] = std::move(value);
        return;
    }
    const PropertyAccess &p = *target.property;
    Value object = Eval(*target.left);
    if (Stopped() || !NeedObject(object, target.pos, p.name)) return;
    if (p.setter) return SetRoutineProperty(p, object, value, target.pos, context_);
    Invocation call;
    // The setter gets the object, then the indexes, then the new value: o.P(3) = 7 passes o, 3, 7.
    call.args.push_back(object);
    std::vector<Value> index = Arguments(target.args);
    if (Stopped()) return;
    for (Value &v : index) call.args.push_back(std::move(v));
    call.args.push_back(std::move(value));
    call.pos = target.pos;
    call.context = &context_;
    p.set(call);
}

// Evaluates from left to right. After a stop the list is shorter than the call needs, so the
// caller must check Stopped() before it indexes the list.
std::vector<Value> Interpreter::Arguments(const std::vector<ExprPtr> &args) {
    std::vector<Value> values;
    for (const ExprPtr &a : args) {
        Value v = Eval(*a);
        if (Stopped()) break;
        values.push_back(std::move(v));
    }
    return values;
}

// The host stops a program that calls a member of Nil before anything is
// called.
bool Interpreter::NeedObject(const Value &object, Pos pos, const std::string &what) {
    // Values that are not objects pass, so callers need not test the type first.
    if (object.type.base != Base::Object || object.object()) return true;
    Fail(pos, "Nil object: " + what + " of a " + object.type.cls + " that is Nil");
    return false;
}

Value Interpreter::Eval(const Expr &e) {
    switch (e.kind) {
        case ExprKind::Literal: return e.literal;
        case ExprKind::Variable: return Read(context_, slots_[static_cast<size_t>(e.slot)], e);
        case ExprKind::Invoke: return Invoke(e);
        case ExprKind::GetProperty: return GetProperty(e);
        case ExprKind::Convert: {
            Value v = Eval(*e.left);
            if (Stopped()) return Value{};
            return Convert(v, e.type);
        }
        case ExprKind::Unary: return Unary(e);
        case ExprKind::Binary: return Binary(e);
        default: return Fail(e.pos, "this expression was not resolved");
    }
}

Value Interpreter::Invoke(const Expr &e) {
    const Callable &c = *e.callable;
    std::vector<Value> args = Arguments(e.args);
    if (Stopped()) return Value{};
    // For a method called on an object, args[0] is that object. The arguments have been evaluated
    // by now, unlike the indexes of a property.
    if (!c.owner.empty() && !c.constructor && !c.inModule && !NeedObject(args[0], e.pos, c.name)) return Value{};
    if (!c.builtin) return CallLibraryRoutine(c, args, e.pos, context_);
    Invocation call;
    call.callable = &c;
    call.args = std::move(args);
    call.pos = e.pos;
    call.context = &context_;
    return c.builtin(call);
}

// The object is checked before the indexes are evaluated. A property with a `getter` is read
// through it without indexes; the others get the object followed by the indexes.
Value Interpreter::GetProperty(const Expr &e) {
    const PropertyAccess &p = *e.property;
    Value object = Eval(*e.left);
    if (Stopped() || !NeedObject(object, e.pos, p.name)) return Value{};
    if (p.getter) return GetRoutineProperty(p, object);
    Invocation call;
    call.args.push_back(object);
    std::vector<Value> index = Arguments(e.args);
    if (Stopped()) return Value{};
    for (Value &v : index) call.args.push_back(std::move(v));
    call.pos = e.pos;
    call.context = &context_;
    return p.get(call);
}

Value Interpreter::Unary(const Expr &e) {
    Value v = Eval(*e.left);
    if (Stopped()) return Value{};
    // On an Integer, Not flips the bits: Not 5 is -6.
    if (e.name == "not") return v.type.base == Base::Boolean ? Value::Boolean(!v.boolean) : Value::Integer(~v.integer);
    if (v.type.base == Base::Double) return Value::Double(-v.number);
    // Negated in 64 bits, since -2147483648 has no positive 32-bit counterpart; it wraps back to
    // itself.
    return Value::Integer(Wrap32(-static_cast<int64_t>(v.integer)));
}

Value Interpreter::Binary(const Expr &e) {
    const std::string &op = e.name;
    Value l = Eval(*e.left);
    if (Stopped()) return Value{};
    // And and Or on Booleans look at the right side only when they must.
    if (l.type.base == Base::Boolean && op == "and" && !l.boolean) return Value::Boolean(false);
    if (l.type.base == Base::Boolean && op == "or" && l.boolean) return Value::Boolean(true);
    Value r = Eval(*e.right);
    if (Stopped()) return Value{};
    if (op == "&") return Joined(context_, e.pos, TextOf(l), TextOf(r));
    if (op == "and" || op == "or") {
        // The left side did not decide, so the right one is the answer: True And r and False Or r
        // are both r.
        if (l.type.base == Base::Boolean) return r;
        return Value::Integer(op == "and" ? (l.integer & r.integer) : (l.integer | r.integer));
    }
    if (e.type.base == Base::String) return Joined(context_, e.pos, l.text, r.text);
    // A comparison has the type Boolean itself, so Compare goes by the type of its operands
    // instead.
    if (e.type.base == Base::Boolean) return Compare(e, l, r);
    if (e.type.base == Base::Double) {
        if (op == "+") return Value::Double(l.number + r.number);
        if (op == "-") return Value::Double(l.number - r.number);
        if (op == "*") return Value::Double(l.number * r.number);
        return Value::Double(l.number / r.number);
    }
    // 64 bits hold the sum, difference or product of two 32-bit numbers, which Wrap32 then cuts:
    // 2147483647 + 1 becomes -2147483648.
    int64_t a = l.integer, b = r.integer;
    if (op == "+") return Value::Integer(Wrap32(a + b));
    if (op == "-") return Value::Integer(Wrap32(a - b));
    if (op == "*") return Value::Integer(Wrap32(a * b));
    // Stands before both the quotient and the remainder, since either would be undefined in C++
    // for zero.
    if (b == 0) return Fail(e.pos, "division by zero");
    if (op == "\\") return Value::Integer(Wrap32(a / b));
    return Value::Integer(Wrap32(a % b));
}

// Goes by the left side's type and reads the same field of the right, so both must have one type.
// Strings compare byte by byte, so "Z" comes before "a".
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
