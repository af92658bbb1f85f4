// What a program can call: the libraries' registered methods and property
// accessors, and the stand-in host's own built-ins, in one form, so that
// overloads are resolved the same way for both.
#pragma once

#include <string>
#include <vector>

#include "tools/kaprel-host/call_forms.h"
#include "tools/kaprel-host/source.h"
#include "tools/kaprel-host/types.h"
#include "tools/kaprel-host/values.h"

namespace lang {

struct Callable;

// What a running program shares with the built-ins.
struct Context {
    std::vector<std::string> arguments;  // the program's own, after its path
    // What stops the run, the first found; every step after it gives up.
    bool stopped = false;
    ProgramError mistake;
    void Stop(Stage stage, Pos pos, const std::string &message) {
        if (!stopped) mistake = ProgramError{stage, pos, message};
        stopped = true;
    }
};

// One call of a built-in: for a member the object is args[0]; for a
// property setter the new value comes last.
struct Invocation {
    const Callable *callable = nullptr;
    std::vector<Value> args;
    Pos pos;
    Context *context = nullptr;
    // Stops the program; what the built-in gives back after it is dropped.
    Value Fail(const std::string &message) const {
        context->Stop(Stage::Run, pos, message);
        return Value{};
    }
    bool Failed() const { return context->stopped; }
};

using BuiltinFn = Value (*)(Invocation &call);

struct Callable {
    std::string owner;        // the class of a member; empty for a global
    std::string name;
    std::string declaration;  // as registered, for messages
    std::vector<Type> params;
    Type result;
    bool constructor = false;  // New owner(params)
    bool inModule = false;     // Owner.Name of a module (Encodings.UTF8): no object
    // A registered routine, called through its call form...
    void *routine = nullptr;
    const CallForm *form = nullptr;
    // ...or a built-in.
    BuiltinFn builtin = nullptr;
    std::string problem;  // why it cannot be called (an unknown type, no call form)
};

struct PropertyAccess {
    std::string owner;
    std::string name;
    Type type;
    std::vector<Type> index;  // a built-in property with parameters, as Byte(offset)
    void *getter = nullptr, *setter = nullptr;
    const CallForm *getForm = nullptr, *setForm = nullptr;
    BuiltinFn get = nullptr, set = nullptr;
    std::string problem;
    bool ReadOnly() const { return !setter && !set; }
};

// The built-ins' tables, one per kind, read like the interface they add.
// A declaration named "Constructor" is what New gives.
struct BuiltinMethod {
    const char *owner;  // null: a global method
    const char *declaration;
    BuiltinFn fn;
};

struct BuiltinProperty {
    const char *owner;
    const char *declaration;  // "Width As Integer", "Byte(offset As Integer) As Integer"
    BuiltinFn get;
    BuiltinFn set;  // null: read-only
};

struct BuiltinSet {
    const BuiltinMethod *methods;
    size_t methodCount;
    const BuiltinProperty *properties;
    size_t propertyCount;
};

template <size_t M, size_t P>
BuiltinSet MakeBuiltinSet(const BuiltinMethod (&methods)[M], const BuiltinProperty (&properties)[P]) {
    return BuiltinSet{methods, M, properties, P};
}
template <size_t M>
BuiltinSet MakeBuiltinSet(const BuiltinMethod (&methods)[M]) {
    return BuiltinSet{methods, M, nullptr, 0};
}

}  // namespace lang
