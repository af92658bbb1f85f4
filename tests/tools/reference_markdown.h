// The examples of docs/reference.md, read from the Markdown itself so that
// the document and its test cannot drift apart.
//
// An example is a ```vb block followed by an ```output block: what it
// prints. A ```{.vb .setup} block is put before every example that follows
// it up to the next heading of its own level or higher (the examples of a
// section share the movie it makes).
#pragma once

#include <string>
#include <vector>

namespace kt {

struct ReferenceExample {
    int line = 0;             // of the example's first code line
    std::string library;      // the "## Kaprel..." section it is in; "" outside them
    std::string setup, code;  // lines, each ending in LF
    std::string printed;      // what the output block shows
};

// A "#### `declaration`" entry of a library's section.
struct ReferenceEntry {
    int line = 0;
    std::string library, declaration;
    int examples = 0;
};

struct ReferenceDocument {
    std::vector<ReferenceExample> examples;
    std::vector<ReferenceEntry> entries;
    std::vector<std::string> problems;  // "line N: ..." for a malformed example
};

ReferenceDocument ReadReference(const std::string &markdown);

}  // namespace kt
