/*
 * Folds names to lower case to compare them, and words the mistake for a missing statement.
 */
#include "tools/kaprel-host/source.h"

#include <cctype>

namespace lang {

std::string Lower(const std::string &s) {
    std::string out = s;
    // std::tolower is undefined for a negative char, hence the cast.
    for (char &c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool SameName(const std::string &a, const std::string &b) { return Lower(a) == Lower(b); }

std::string NotInPlayground(const std::string &statement) {
    return "`" + statement + "` is not part of this playground's language (examples/README.md lists it)";
}

}  // namespace lang
