// The types of the language: Integer, Double, Boolean, Color, String and
// object classes (the host's own and those the libraries register).
#pragma once

#include <string>
#include <vector>

namespace lang {

enum class Base { None, Nil, Integer, Double, Boolean, Color, String, Object };

struct Type {
    Base base = Base::None;  // None: no value (a method without result)
    std::string cls;         // the class of an Object, as registered

    static Type Of(Base base) { return Type{base, {}}; }
    static Type Object(const std::string &cls) { return Type{Base::Object, cls}; }
    bool operator==(const Type &o) const { return base == o.base && cls == o.cls; }
    bool operator!=(const Type &o) const { return !(*this == o); }
    bool IsNumber() const { return base == Base::Integer || base == Base::Double; }
    bool IsObject() const { return base == Base::Object; }
    // Integer, Double, Boolean, Color and String can be printed and joined.
    bool IsScalar() const;
    std::string Name() const;
};

// The type a declaration or a Dim names (case does not matter); None when
// the name is no type.
Type TypeNamed(const std::string &name);

// What passing a value of type `from` to a parameter of type `to` costs:
// -1 not allowed, 0 exact, 1 a widening (Integer to Double, Nil to an object).
int ArgumentCost(const Type &from, const Type &to);
// Whether a value of `from` may be assigned to a variable of `to`: what an
// argument accepts, and a Double into an Integer (truncated).
bool Assignable(const Type &from, const Type &to);

std::string TypeList(const std::vector<Type> &types);

}  // namespace lang
