// Parses a method declaration as the host language writes it:
//   name [ "(" [param "As" Type {"," param "As" Type}] ")" ] [ "As" Type ]
#include <cctype>

#include "platform/rbhost/rbhost.h"

namespace rbhost {

namespace {

// Matches a declaration in one pass from left to right. ParseDeclaration asks the Scanner for
// words and punctuation, and sets valid only once the whole text has matched; an early return
// hands back the parts read so far. The Scanner refers to the caller's string, which must outlive
// it.
struct Scanner {
    const std::string &s;
    size_t i = 0;

    void Space() {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    bool AtEnd() {
        Space();
        return i >= s.size();
    }
    std::string Word() {
        Space();
        size_t start = i;
        while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
        // Empty when no word character comes next, which the parser takes as a missing name or
        // type.
        return s.substr(start, i - start);
    }
    bool Take(char c) {
        Space();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool TakeAs() {
        size_t saved = i;
        // Reads a whole word, so "Assert" is not taken for "As"; a mismatch rewinds.
        std::string w = Word();
        if (w.size() == 2 && std::tolower(static_cast<unsigned char>(w[0])) == 'a' &&
            std::tolower(static_cast<unsigned char>(w[1])) == 's')
            return true;
        i = saved;
        return false;
    }
};

}  // namespace

Declaration ParseDeclaration(const std::string &text) {
    Declaration d;
    Scanner in{text};
    d.name = in.Word();
    if (d.name.empty()) return d;
    if (in.Take('(')) {
        if (!in.Take(')')) {
            do {
                Parameter p;
                p.name = in.Word();
                if (p.name.empty() || !in.TakeAs()) return d;
                p.type = in.Word();
                if (p.type.empty()) return d;
                d.parameters.push_back(p);
            } while (in.Take(','));
            // A trailing comma fails earlier, as the next name is empty.
            if (!in.Take(')')) return d;
        }
    }
    if (in.TakeAs()) {
        d.result = in.Word();
        if (d.result.empty()) return d;
    }
    // Rejects leftovers, such as the ".B" of "f As A.B".
    if (!in.AtEnd()) return d;
    d.valid = true;
    return d;
}

}  // namespace rbhost
