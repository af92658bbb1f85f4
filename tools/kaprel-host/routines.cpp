/*
 * Calls the routines that loaded libraries registered, on behalf of the running program. Arguments
 * become Words through Marshal, the form's invoke makes the call, and Take turns what comes back
 * into a Value. Failures go to the Context as run-stage errors at the caller's position.
 */
#include "tools/kaprel-host/routines.h"

#include "platform/rbhost/rbhost.h"

namespace lang {

namespace {

// Host Strings made for one call, released when it returns.
class Marshal {
public:
    Marshal() = default;
    // A copy would release the same Strings a second time.
    Marshal(const Marshal &) = delete;
    Marshal &operator=(const Marshal &) = delete;
    ~Marshal() {
        for (void *s : strings_) rbhost::Release(s);
    }

    // False where the host cannot make the String.
    bool Pass(const Value &v, const Type &as, Word &w) {
        w.p = nullptr;
        switch (as.base) {
            case Base::Integer: w.i = v.integer; break;
            case Base::Boolean: w.i = v.boolean ? 1 : 0; break;
            case Base::Color: w.i = static_cast<int32_t>(v.color); break;
            case Base::Double: w.d = v.number; break;
            case Base::String:
                w.p = rbhost::NewString(v.text);
                if (!w.p) return false;
                // Noted only once made, so the destructor meets no null.
                strings_.push_back(w.p);
                break;
            // An object is lent for the call and not noted, so it is not released here.
            default: w.p = v.object(); break;
        }
        return true;
    }

private:
    std::vector<void *> strings_;
};

Value Take(const Returned &r, const Type &as) {
    switch (as.base) {
        case Base::Integer: return Value::Integer(r.i);
        case Base::Boolean: return Value::Boolean(r.b != 0);
        case Base::Color: return Value::Color(r.u);
        case Base::Double: return Value::Double(r.d);
        case Base::String: {
            // The bytes are copied out first, as the release may free the String.
            std::string bytes = rbhost::StringBytes(r.p);
            rbhost::Release(r.p);
            return Value::String(std::move(bytes));
        }
        case Base::Object: return Value::Adopt(as.cls, r.p);
        default: return Value{};
    }
}

// Returns an empty Value so that a caller can report and return in one statement.
Value Stop(Context &context, Pos pos, const std::string &message) {
    context.Stop(Stage::Run, pos, message);
    return Value{};
}

}  // namespace

Value CallLibraryRoutine(const Callable &callable, const std::vector<Value> &args, Pos pos, Context &context) {
    Marshal marshal;
    std::vector<Word> words;
    size_t first = 0;
    // For a member of a class args[0] is the object, which params does not list: args[1] then goes
    // with params[0].
    if (!callable.owner.empty()) {
        Word self;
        self.p = args[0].object();
        words.push_back(self);
        first = 1;
    }
    for (size_t i = first; i < args.size(); ++i) {
        Word w;
        if (!marshal.Pass(args[i], callable.params[i - first], w))
            return Stop(context, pos, NoMemoryForAString(args[i].text.size()));
        words.push_back(w);
    }
    // Cleared before the call, so that what is found afterwards belongs to this routine.
    rbhost::TakeShortfall();  // the program's own, reported already
    Returned r = callable.form->invoke(callable.routine, words.data());
    Value result = Take(r, callable.result);
    // A result made without what the host could not give is no result.
    std::string shortfall = rbhost::TakeShortfall();
    // Checked after Take, so that a returned String has been released even when the result is
    // dropped.
    if (!shortfall.empty())
        return Stop(context, pos,
                    "not enough memory for " + shortfall + ", which " + callable.name + " asked the host for");
    return result;
}

Value GetRoutineProperty(const PropertyAccess &property, const Value &object) {
    Word words[2];
    words[0].p = object.object();
    words[1].i = 0;  // the accessor's parameter, unused
    return Take(property.getForm->invoke(property.getter, words), property.type);
}

// The words are the object, the unused parameter and the value. If the String cannot be made, the
// setter is not called.
void SetRoutineProperty(const PropertyAccess &property, const Value &object, const Value &value, Pos pos,
                        Context &context) {
    Marshal marshal;
    Word words[3];
    words[0].p = object.object();
    words[1].i = 0;
    if (!marshal.Pass(value, property.type, words[2])) {
        Stop(context, pos, NoMemoryForAString(value.text.size()));
        return;
    }
    property.setForm->invoke(property.setter, words);
}

}  // namespace lang
