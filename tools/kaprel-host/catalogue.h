// Everything a program can name: the registered methods, properties and
// classes of the loaded libraries and the host's built-ins.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "tools/kaprel-host/members.h"

namespace lang {

class Catalogue {
public:
    // Reads the registry as it stands (after the libraries are loaded).
    Catalogue();

    std::vector<const Callable *> Globals(const std::string &name) const;
    // Members of a class (or of Color and String) by name.
    std::vector<const Callable *> Members(const Type &type, const std::string &name) const;
    std::vector<const Callable *> Constructors(const Type &type) const;
    // Members of a module of built-ins (Encodings), which is no type.
    bool IsModule(const std::string &name) const;
    std::vector<const Callable *> ModuleMembers(const std::string &module, const std::string &name) const;
    const PropertyAccess *Property(const Type &type, const std::string &name) const;

private:
    void AddRegistered();
    void AddBuiltins(const BuiltinSet &set);
    std::vector<const Callable *> Find(const std::string &owner, const std::string &name, bool constructor) const;

    std::deque<Callable> callables_;
    std::deque<PropertyAccess> properties_;
};

// The call-form code of a routine taking `params` (after the object, for a
// member) and giving `result`; empty when a type has no form.
std::string CallFormCode(bool member, const std::vector<Type> &params, const Type &result);
// Getter and setter codes of a registered property of that type.
std::string GetterCode(const Type &type);
std::string SetterCode(const Type &type);

}  // namespace lang
