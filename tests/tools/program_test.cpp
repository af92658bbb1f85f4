/*
 * Takes source text through parsing, checking and interpreting in turn, the three sharing one
 * ProgramError, and folds the result into an Outcome.
 */
#include "tests/tools/program_test.h"

#include <sstream>

#include "tools/kaprel-host/catalogue.h"
#include "tools/kaprel-host/checker.h"
#include "tools/kaprel-host/interpreter.h"
#include "tools/kaprel-host/parser.h"

namespace kt {

Outcome ProgramTest::Run(const std::string &source, const std::vector<std::string> &arguments) {
    Outcome o;
    lang::Catalogue catalogue;
    lang::Context context;
    context.arguments = arguments;
    std::ostringstream out;
    lang::ProgramError e;
    lang::Program program;
    // A program that does not parse is not checked, so e keeps the parser's error.
    bool failed = !lang::Parse(source, program, e) || !lang::CheckProgram(program, catalogue, e);
    if (!failed) {
        lang::Interpreter interpreter(program, context, out);
        failed = !interpreter.Run(e);
    }
    if (failed) {
        o.failed = true;
        o.stage = e.stage;
        o.line = e.pos.line;
        o.column = e.pos.column;
        o.message = e.message;
    }
    // Taken after a failure too: output before a run-time error is kept.
    o.printed = out.str();
    return o;
}

}  // namespace kt
