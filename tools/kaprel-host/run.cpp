#include "tools/kaprel-host/run.h"

#include "platform/rbhost/rbhost.h"
#include "tools/kaprel-host/builtins.h"
#include "tools/kaprel-host/catalogue.h"
#include "tools/kaprel-host/files.h"
#include "tools/kaprel-host/interpreter.h"
#include "tools/kaprel-host/parser.h"
#include "tools/kaprel-host/plugins.h"
#include "tools/kaprel-host/program_text.h"
#include "tools/kaprel-host/resolver.h"

namespace lang {

namespace {

const char *StageLabel(Stage stage) {
    switch (stage) {
        case Stage::Syntax: return "syntax error";
        case Stage::Check: return "error";
        case Stage::Run: return "run-time error";
    }
    return "error";
}

std::string Message(const std::string &program, const ProgramError &e) {
    return program + ":" + std::to_string(e.pos.line) + ":" + std::to_string(e.pos.column) + ": " +
           StageLabel(e.stage) + ": " + e.what() + "\n";
}

bool ReportMisuses(std::ostream &err) {
    for (const std::string &misuse : rbhost::Misuses()) err << "kaprel-host: host misuse: " << misuse << "\n";
    return !rbhost::Misuses().empty();
}

}  // namespace

int RunProgram(const RunOptions &options, std::ostream &out, std::ostream &err) {
    std::string bytes, source, problem;
    if (!ReadBytes(options.program, bytes, problem) || !ProgramText(std::move(bytes), source, problem)) {
        err << "kaprel-host: cannot read the program " << options.program << ": " << problem << "\n";
        return kCannotStart;
    }

    LoadStandInQuickTime();
    std::vector<std::string> libraries = options.libraries.empty() ? LibrariesBesideTool() : options.libraries;
    for (const std::string &library : libraries) {
        rbhost::LoadedLibrary loaded = LoadNamedLibrary(library);
        if (!loaded.ok()) {
            err << "kaprel-host: cannot load " << library << ": " << loaded.problem << "\n";
            return kCannotStart;
        }
    }
    if (ReportMisuses(err)) return kHostTrouble;
    // The host's own records of calls would count as the program's leftovers.
    // Nothing reads them during a run, and a long program would grow with
    // them, so neither stand-in keeps any.
    rbhost::ResetForTest();
    rbhost::RecordCalls(false);
    RecordQuickTimeCalls(false);

    Program program;
    Catalogue catalogue;
    try {
        program = Parse(source);
        Resolve(program, catalogue);
    } catch (const ProgramError &e) {
        err << Message(options.program, e);
        return kMistake;
    }

    // What the program makes, it drops again at its end; anything still live
    // then was left behind by a library. Everything said about the run is
    // said after the last count, and the output stream has been flushed once
    // before the first, so that neither counts as left behind. A run that
    // stopped is not counted: the stop itself takes memory.
    out.flush();
    rbhost::Snapshot before = rbhost::TakeSnapshot();
    Context context;
    context.arguments = options.arguments;
    Interpreter interpreter(program, context, out);
    int status = kRan;
    std::string stopped;
    try {
        interpreter.Run();
    } catch (const ProgramError &e) {
        stopped = Message(options.program, e);
        status = kStopped;
    }
    interpreter.Clear();
    out.flush();
    std::vector<std::string> misuses = rbhost::Misuses();
    rbhost::ResetForTest();
    rbhost::Snapshot after = rbhost::TakeSnapshot();
    err << stopped;
    for (const std::string &misuse : misuses) err << "kaprel-host: host misuse: " << misuse << "\n";
    bool leftBehind = status == kRan && !(after == before);
    if (leftBehind) err << "kaprel-host: left behind after the run: " << before.Difference(after) << "\n";
    if (status == kRan && (!misuses.empty() || leftBehind)) status = kHostTrouble;
    return status;
}

}  // namespace lang
