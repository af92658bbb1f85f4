#include "tools/kaprel-host/routines.h"

#include <new>

#include "platform/rbhost/rbhost.h"

namespace lang {

namespace {

// Host Strings made for one call, released when it returns.
class Marshal {
public:
    explicit Marshal(Pos pos) : pos_(pos) {}
    Marshal(const Marshal &) = delete;
    Marshal &operator=(const Marshal &) = delete;
    ~Marshal() {
        for (void *s : strings_) rbhost::Release(s);
    }

    Word Pass(const Value &v, const Type &as) {
        Word w;
        w.p = nullptr;
        switch (as.base) {
            case Base::Integer: w.i = v.integer; break;
            case Base::Boolean: w.i = v.boolean ? 1 : 0; break;
            case Base::Color: w.i = static_cast<int32_t>(v.color); break;
            case Base::Double: w.d = v.number; break;
            case Base::String:
                w.p = rbhost::NewString(v.text);
                if (!w.p) throw ProgramError{Stage::Run, pos_, NoMemoryForAString(v.text.size())};
                strings_.push_back(w.p);
                break;
            default: w.p = v.object(); break;
        }
        return w;
    }

private:
    Pos pos_;
    std::vector<void *> strings_;
};

// Throws std::bad_alloc, with the host's String released, where there is
// no memory for its bytes.
Value Take(const Returned &r, const Type &as) {
    switch (as.base) {
        case Base::Integer: return Value::Integer(r.i);
        case Base::Boolean: return Value::Boolean(r.b != 0);
        case Base::Color: return Value::Color(r.u);
        case Base::Double: return Value::Double(r.d);
        case Base::String: {
            std::string bytes;
            try {
                bytes = rbhost::StringBytes(r.p);
            } catch (const std::bad_alloc &) {
                rbhost::Release(r.p);
                throw;
            }
            rbhost::Release(r.p);
            return Value::String(std::move(bytes));
        }
        case Base::Object: return Value::Adopt(as.cls, r.p);
        default: return Value{};
    }
}

}  // namespace

Value CallLibraryRoutine(const Callable &callable, const std::vector<Value> &args, Pos pos) {
    Marshal marshal(pos);
    std::vector<Word> words;
    size_t first = 0;
    if (!callable.owner.empty()) {
        Word self;
        self.p = args[0].object();
        words.push_back(self);
        first = 1;
    }
    for (size_t i = first; i < args.size(); ++i) words.push_back(marshal.Pass(args[i], callable.params[i - first]));
    rbhost::TakeShortfall();  // the program's own, reported already
    Returned r = callable.form->invoke(callable.routine, words.data());
    Value result;
    try {
        result = Take(r, callable.result);
    } catch (const std::bad_alloc &) {
        throw ProgramError{Stage::Run, pos, "not enough memory for what " + callable.name + " gave back"};
    }
    // A result made without what the host could not give is no result.
    std::string shortfall = rbhost::TakeShortfall();
    if (!shortfall.empty())
        throw ProgramError{Stage::Run, pos,
                           "not enough memory for " + shortfall + ", which " + callable.name + " asked the host for"};
    return result;
}

Value GetRoutineProperty(const PropertyAccess &property, const Value &object) {
    Word words[2];
    words[0].p = object.object();
    words[1].i = 0;  // the accessor's parameter, unused
    return Take(property.getForm->invoke(property.getter, words), property.type);
}

void SetRoutineProperty(const PropertyAccess &property, const Value &object, const Value &value, Pos pos) {
    Marshal marshal(pos);
    Word words[3];
    words[0].p = object.object();
    words[1].i = 0;
    words[2] = marshal.Pass(value, property.type);
    property.setForm->invoke(property.setter, words);
}

}  // namespace lang
