// The examples of docs/reference.md, read from the Markdown itself so that
// the document and its test cannot drift apart.
//
// An example is a ```vb block followed by an ```output block: what it
// prints. Each example is a whole program, its inputs made in its own lines.
#pragma once

#include <string>
#include <vector>

namespace kt {

struct ReferenceExample {
    int line = 0;             // of the example's first code line
    std::string library;      // the "## Kaprel..." section it is in; "" outside them
    std::string code;         // lines, each ending in LF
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
