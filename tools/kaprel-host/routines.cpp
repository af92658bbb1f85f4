#include "tools/kaprel-host/routines.h"

#include "platform/rbhost/rbhost.h"

namespace lang {

namespace {

// Host Strings made for one call, released when it returns.
class Marshal {
public:
    Marshal() = default;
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
                strings_.push_back(w.p);
                break;
            default: w.p = v.object(); break;
        }
        return w;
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
            std::string bytes = rbhost::StringBytes(r.p);
            rbhost::Release(r.p);
            return Value::String(bytes);
        }
        case Base::Object: return Value::Adopt(as.cls, r.p);
        default: return Value{};
    }
}

}  // namespace

Value CallRoutine(const Callable &callable, const std::vector<Value> &args) {
    Marshal marshal;
    std::vector<Word> words;
    size_t first = 0;
    if (!callable.owner.empty()) {
        Word self;
        self.p = args[0].object();
        words.push_back(self);
        first = 1;
    }
    for (size_t i = first; i < args.size(); ++i) words.push_back(marshal.Pass(args[i], callable.params[i - first]));
    Returned r = callable.form->invoke(callable.routine, words.data());
    return Take(r, callable.result);
}

Value GetRoutineProperty(const PropertyAccess &property, const Value &object) {
    Word words[2];
    words[0].p = object.object();
    words[1].i = 0;  // the accessor's parameter, unused
    return Take(property.getForm->invoke(property.getter, words), property.type);
}

void SetRoutineProperty(const PropertyAccess &property, const Value &object, const Value &value) {
    Marshal marshal;
    Word words[3];
    words[0].p = object.object();
    words[1].i = 0;
    words[2] = marshal.Pass(value, property.type);
    property.setForm->invoke(property.setter, words);
}

}  // namespace lang
