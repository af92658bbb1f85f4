/*
 * Turns type names into types and back, and decides which type may stand where another is wanted.
 * Names are sought among the scalars, then the host's classes, then those registered with rbhost,
 * so a library's class is found only once it is registered. Assignment builds on the argument rule
 * and loosens it.
 */
#include "tools/kaprel-host/types.h"

#include "platform/rbhost/rbhost.h"
#include "tools/kaprel-host/source.h"

namespace lang {

namespace {

struct Named {
    const char *name;
    Base base;
};

const Named kScalars[] = {
    {"Integer", Base::Integer}, {"Double", Base::Double}, {"Boolean", Base::Boolean},
    {"Color", Base::Color},     {"String", Base::String},
};

// The host's own classes, which the libraries extend.
const char *const kHostClasses[] = {"Picture", "MemoryBlock", "Movie", "MoviePlayer", "FolderItem", "TextEncoding"};

}  // namespace

bool Type::IsScalar() const {
    return base == Base::Integer || base == Base::Double || base == Base::Boolean || base == Base::Color ||
           base == Base::String;
}

std::string Type::Name() const {
    switch (base) {
        case Base::None: return "nothing";
        case Base::Nil: return "Nil";
        case Base::Object: return cls;
        default: break;
    }
    for (const Named &n : kScalars)
        if (n.base == base) return n.name;
    return "?";
}

// The result carries the listed spelling, not the caller's: "picture" gives the class "Picture".
// An unknown name gives a default Type.
Type TypeNamed(const std::string &name) {
    for (const Named &n : kScalars)
        if (SameName(name, n.name)) return Type::Of(n.base);
    for (const char *cls : kHostClasses)
        if (SameName(name, cls)) return Type::Object(cls);
    // A class known only through extension records names no type here.
    for (const rbhost::ClassRecord &c : rbhost::Classes())
        if (!c.extension && SameName(name, c.name)) return Type::Object(c.name);
    return Type{};
}

// 0 is an exact match, 1 a conversion, -1 no fit. None fits nothing, not even itself.
int ArgumentCost(const Type &from, const Type &to) {
    if (from == to && from.base != Base::None) return 0;
    if (from.base == Base::Integer && to.base == Base::Double) return 1;
    if (from.base == Base::Nil && to.base == Base::Object) return 1;
    return -1;
}

// Double to Integer costs -1 as an argument, yet may be assigned.
bool Assignable(const Type &from, const Type &to) {
    return ArgumentCost(from, to) >= 0 || (from.base == Base::Double && to.base == Base::Integer);
}

std::string TypeList(const std::vector<Type> &types) {
    std::string out = "(";
    for (size_t i = 0; i < types.size(); ++i) out += (i ? ", " : "") + types[i].Name();
    return out + ")";
}

}  // namespace lang
