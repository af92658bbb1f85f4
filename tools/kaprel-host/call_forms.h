// Calling a registered routine with a list of argument types, on either
// ABI, without assembly: one function-pointer cast per signature that the
// libraries' declarations use, from a table.
//
// A form's code is the result letter, ':', then one letter per argument (the
// object first for a member): i int32 (Integer, Boolean, Color), d double,
// p a reference; results also b (a Boolean byte), u (a Color), v nothing.
// "p:pid" is void *(void *, int32_t, double).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lang {

union Word {
    int32_t i;
    double d;
    void *p;
};

struct Returned {
    int32_t i = 0;
    unsigned char b = 0;
    uint32_t u = 0;
    double d = 0;
    void *p = nullptr;
};

using Invoker = Returned (*)(void *routine, const Word *args);

struct CallForm {
    const char *code;
    Invoker invoke;
};

// Null when no routine of the libraries has that signature.
const CallForm *FindCallForm(const std::string &code);
std::vector<std::string> CallFormCodes();

}  // namespace lang
