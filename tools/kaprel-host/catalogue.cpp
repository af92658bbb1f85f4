/*
 * Gathers the routines and properties that a program can reach into two lists and looks them up by
 * owner and name. The constructor fills the lists, first from what the libraries registered with
 * rbhost, then from the host's own built-in sets; the queries after that only read them. A
 * registered routine gets a call form matched to its signature, while a built-in carries a host
 * function to call directly. An entry that cannot be used is still listed, with its reason in
 * problem, so a lookup finds it and can tell why.
 */
#include "tools/kaprel-host/catalogue.h"

#include "platform/rbhost/rbhost.h"
#include "tools/kaprel-host/builtins.h"

namespace lang {

namespace {

// Boolean and Color travel as int32 when passed, though ResultLetter tells them apart when
// returned. 0 means the type has no letter, which leaves the whole code empty.
char ArgumentLetter(const Type &type) {
    switch (type.base) {
        case Base::Integer:
        case Base::Boolean:
        case Base::Color: return 'i';
        case Base::Double: return 'd';
        case Base::String:
        case Base::Object: return 'p';
        default: return 0;
    }
}

char ResultLetter(const Type &type) {
    switch (type.base) {
        case Base::None: return 'v';
        case Base::Integer: return 'i';
        case Base::Boolean: return 'b';
        case Base::Color: return 'u';
        case Base::Double: return 'd';
        case Base::String:
        case Base::Object: return 'p';
        default: return 0;
    }
}

// The owner name that members are filed under: the class for an object, otherwise the type's own
// name, as "Color" for the channels of a Color.
std::string OwnerKey(const Type &type) { return type.base == Base::Object ? type.cls : type.Name(); }

// Reads a declaration's parameter and result types; the first unknown type
// becomes the callable's problem.
void ReadTypes(const rbhost::Declaration &d, std::vector<Type> &params, Type &result, std::string &problem) {
    // An unknown type is still pushed, so params keeps one entry per declared parameter.
    for (const rbhost::Parameter &p : d.parameters) {
        Type t = TypeNamed(p.type);
        if (t.base == Base::None && problem.empty()) problem = "its parameter type " + p.type + " is unknown to this host";
        params.push_back(t);
    }
    if (!d.result.empty()) {
        result = TypeNamed(d.result);
        if (result.base == Base::None && problem.empty()) problem = "its result type " + d.result + " is unknown to this host";
    }
}

// Problems are noted in order and the first one stays: an unreadable declaration, an unknown type,
// no call form, no routine.
Callable FromRoutine(const std::string &owner, const rbhost::Method &m) {
    Callable c;
    c.owner = owner;
    c.name = m.parsed.name;
    c.declaration = m.declaration;
    c.routine = m.routine;
    if (!m.parsed.valid) c.problem = "this host cannot read its declaration";
    ReadTypes(m.parsed, c.params, c.result, c.problem);
    if (c.problem.empty()) {
        std::string code = CallFormCode(!owner.empty(), c.params, c.result);
        c.form = FindCallForm(code);
        if (!c.form) c.problem = "this host has no call form " + code + " for it";
    }
    if (!c.routine && c.problem.empty()) c.problem = "it was registered without a routine";
    return c;
}

PropertyAccess FromProperty(const std::string &owner, const rbhost::Property &p) {
    PropertyAccess a;
    a.owner = owner;
    a.name = p.name;
    a.type = TypeNamed(p.type);
    a.getter = p.getter;
    a.setter = p.setter;
    // Leaving here matters: ResultLetter gives 'v' for Base::None, so GetterCode would ask for
    // "v:pi", a getter that returns nothing.
    if (a.type.base == Base::None) {
        a.problem = "its type " + p.type + " is unknown to this host";
        return a;
    }
    a.getForm = FindCallForm(GetterCode(a.type));
    // A null setter is no problem; setForm is then simply not looked up.
    if (p.setter) a.setForm = FindCallForm(SetterCode(a.type));
    if (!a.getForm || (p.setter && !a.setForm)) a.problem = "this host has no call form for its accessors";
    if (!a.getter && a.problem.empty()) a.problem = "it was registered without a getter";
    return a;
}

// New C for a class a library registered: the host makes the instance, its
// class data zero-filled.
Value NewPluginInstance(Invocation &call) {
    void *instance = rbhost::NewInstance(call.callable->owner);
    if (!instance) return call.Fail("the host could not make a new " + call.callable->owner);
    return Value::Adopt(call.callable->owner, instance);
}

// Takes no parameters and has no routine or call form; NewPluginInstance learns which class to
// make from the owner set here.
Callable InstanceConstructor(const std::string &cls) {
    Callable c;
    c.owner = cls;
    c.name = "Constructor";
    c.declaration = "New " + cls;
    c.constructor = true;
    c.result = Type::Object(cls);
    c.builtin = &NewPluginInstance;
    return c;
}

}  // namespace

// A member taking an Integer and a Double and returning an object gives "p:pid"; a global with
// neither parameters nor result gives "v:". Empty when a type has no letter.
std::string CallFormCode(bool member, const std::vector<Type> &params, const Type &result) {
    std::string code;
    char r = ResultLetter(result);
    if (!r) return {};
    code += r;
    code += ':';
    if (member) code += 'p';
    for (const Type &t : params) {
        char a = ArgumentLetter(t);
        if (!a) return {};
        code += a;
    }
    return code;
}

// The getter takes the object and an int32, so an Integer property gives "i:pi" and a Boolean one
// "b:pi".
std::string GetterCode(const Type &type) {
    char r = ResultLetter(type);
    return r ? std::string(1, r) + ":pi" : std::string();
}

// The new value comes last, after the object and an int32: a Double property gives "v:pid", a
// Color one "v:pii".
std::string SetterCode(const Type &type) {
    char a = ArgumentLetter(type);
    return a ? std::string("v:pi") + a : std::string();
}

Catalogue::Catalogue() {
    AddRegistered();
    for (const BuiltinSet &set : {ValueBuiltins(), TextBuiltins(), MemoryBlockBuiltins(), PictureBuiltins(), MovieBuiltins(),
                                   ProcessBuiltins()})
        AddBuiltins(set);
}

void Catalogue::AddRegistered() {
    for (const rbhost::Method &m : rbhost::GlobalMethods()) callables_.push_back(FromRoutine({}, m));
    for (const rbhost::ClassRecord &c : rbhost::Classes()) {
        // An extension adds members to its class but no way to make an instance.
        if (!c.extension) callables_.push_back(InstanceConstructor(c.name));
        for (const rbhost::Method &m : c.methods) callables_.push_back(FromRoutine(c.name, m));
        for (const rbhost::Property &p : c.properties) properties_.push_back(FromProperty(c.name, p));
    }
}

void Catalogue::AddBuiltins(const BuiltinSet &set) {
    for (size_t i = 0; i < set.methodCount; ++i) {
        const BuiltinMethod &b = set.methods[i];
        rbhost::Declaration d = rbhost::ParseDeclaration(b.declaration);
        Callable c;
        // A null owner marks a global, stored as "", the owner that Globals searches for.
        c.owner = b.owner ? b.owner : "";
        c.name = d.name;
        c.declaration = b.declaration;
        c.builtin = b.fn;
        ReadTypes(d, c.params, c.result, c.problem);
        // An owner that names no type is a module.
        c.inModule = !c.owner.empty() && TypeNamed(c.owner).base == Base::None;
        // A Constructor declaration names no result, so the result is taken from the owner.
        if (SameName(d.name, "Constructor")) {
            c.constructor = true;
            c.result = TypeNamed(c.owner);
        }
        callables_.push_back(c);
    }
    for (size_t i = 0; i < set.propertyCount; ++i) {
        const BuiltinProperty &b = set.properties[i];
        rbhost::Declaration d = rbhost::ParseDeclaration(b.declaration);
        PropertyAccess a;
        a.owner = b.owner;
        a.name = d.name;
        a.get = b.get;
        a.set = b.set;
        // Declared parameters become the index: Pixel gets two Integers and the type Color, while
        // Width has an empty index.
        ReadTypes(d, a.index, a.type, a.problem);
        properties_.push_back(a);
    }
}

// Returns every overload in the order added, leaving the choice by argument types to the caller;
// Str alone has four built-in entries. For constructors the name is ignored. The pointers lead
// into callables_ itself, so adding entries later could leave them dangling.
std::vector<const Callable *> Catalogue::Find(const std::string &owner, const std::string &name,
                                              bool constructor) const {
    std::vector<const Callable *> found;
    for (const Callable &c : callables_)
        if (SameName(c.owner, owner) && c.constructor == constructor && (constructor || SameName(c.name, name)))
            found.push_back(&c);
    return found;
}

std::vector<const Callable *> Catalogue::Globals(const std::string &name) const { return Find({}, name, false); }

std::vector<const Callable *> Catalogue::Members(const Type &type, const std::string &name) const {
    return Find(OwnerKey(type), name, false);
}

std::vector<const Callable *> Catalogue::Constructors(const Type &type) const {
    return Find(OwnerKey(type), {}, true);
}

bool Catalogue::IsModule(const std::string &name) const {
    for (const Callable &c : callables_)
        if (c.inModule && SameName(c.owner, name)) return true;
    return false;
}

// The module test keeps a class name from reaching that class's methods, which need an object as
// their first argument.
std::vector<const Callable *> Catalogue::ModuleMembers(const std::string &module, const std::string &name) const {
    return IsModule(module) ? Find(module, name, false) : std::vector<const Callable *>{};
}

// The first match wins, so a registered property hides a built-in one of the same owner and name.
const PropertyAccess *Catalogue::Property(const Type &type, const std::string &name) const {
    for (const PropertyAccess &p : properties_)
        if (SameName(p.owner, OwnerKey(type)) && SameName(p.name, name)) return &p;
    return nullptr;
}

}  // namespace lang
