/*
 * Turns a Markdown reference into a ReferenceDocument in one pass over its lines. Headings set the
 * library and entry under which later vb blocks are filed, and an output block completes the
 * example before it. A layout mistake is added to the document's problems with its line number,
 * and reading goes on.
 */
#include "tests/tools/reference_markdown.h"

#include <sstream>

namespace kt {

namespace {

struct Fence {
    int line = 0;  // of the opening fence
    std::string info, body;
};

// Counts the leading # signs, giving 0 unless a space follows them: "## Kaprel" is 2, "##x" and
// "####" are 0.
int HeadingLevel(const std::string &line) {
    size_t n = line.find_first_not_of('#');
    return n > 0 && n != std::string::npos && line[n] == ' ' ? static_cast<int>(n) : 0;
}

std::string HeadingText(const std::string &line) { return line.substr(line.find(' ') + 1); }

// The declaration of a "#### `...`" heading, with what follows the code span
// (as " (read-only)") left out; "" for another heading.
std::string DeclarationOf(const std::string &text) {
    if (text.size() < 2 || text[0] != '`') return {};
    size_t end = text.find('`', 1);
    return end == std::string::npos ? std::string() : text.substr(1, end - 1);
}

class Reader {
public:
    explicit Reader(const std::string &markdown) : in_(markdown) {}

    ReferenceDocument Read() {
        std::string line;
        while (Next(line)) {
            if (line.compare(0, 3, "```") == 0) {
                Block(line);
            } else if (int level = HeadingLevel(line)) {
                Heading(level, HeadingText(line));
            } else if (!line.empty()) {
                // Text between an example and its output ends the wait; blank lines do not.
                ExpectNoOutputPending();
            }
        }
        ExpectNoOutputPending();
        return std::move(doc_);
    }

private:
    std::istringstream in_;
    int lineNo_ = 0;
    ReferenceDocument doc_;
    std::string library_;
    bool outputPending_ = false;  // an example waits for its output block
    int entry_ = -1;              // the entry whose examples follow, -1 for none

    bool Next(std::string &line) {
        if (!std::getline(in_, line)) return false;
        ++lineNo_;
        return true;
    }

    void Problem(int line, const std::string &what) {
        doc_.problems.push_back("line " + std::to_string(line) + ": " + what);
    }

    void ExpectNoOutputPending() {
        // back() is valid here because the flag is set only just after an example is added.
        if (outputPending_) Problem(doc_.examples.back().line, "an example without an ```output block after it");
        outputPending_ = false;
    }

    void Heading(int level, const std::string &text) {
        ExpectNoOutputPending();
        // Another level 2 heading clears the library, so level 4 headings below it make no
        // entries.
        if (level == 2) library_ = text.compare(0, 6, "Kaprel") == 0 ? text : std::string();
        entry_ = -1;
        std::string declaration = level == 4 && !library_.empty() ? DeclarationOf(text) : std::string();
        if (!declaration.empty()) {
            entry_ = static_cast<int>(doc_.entries.size());
            doc_.entries.push_back({lineNo_, library_, declaration, 0});
        }
    }

    void Block(const std::string &opening) {
        // Keeps the opening line's number before the loop below moves lineNo_ on.
        Fence fence{lineNo_, opening.substr(3), {}};
        std::string line;
        bool closed = false;
        while (Next(line)) {
            if (line.compare(0, 3, "```") == 0) {
                closed = true;
                break;
            }
            fence.body += line + "\n";
        }
        if (!closed) Problem(fence.line, "a code block that is not closed");
        // Must come before ExpectNoOutputPending, which would report the waiting example and clear
        // the flag that Output tests.
        if (fence.info == "output") return Output(fence);
        ExpectNoOutputPending();
        if (fence.info == "vb") {
            doc_.examples.push_back({fence.line + 1, library_, fence.body, {}});
            if (entry_ >= 0) ++doc_.entries[static_cast<size_t>(entry_)].examples;
            outputPending_ = true;
        }
    }

    void Output(const Fence &fence) {
        if (!outputPending_) return Problem(fence.line, "an ```output block with no example before it");
        doc_.examples.back().printed = fence.body;
        outputPending_ = false;
    }
};

}  // namespace

ReferenceDocument ReadReference(const std::string &markdown) { return Reader(markdown).Read(); }

}  // namespace kt
