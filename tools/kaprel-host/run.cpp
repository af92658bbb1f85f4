#include "tools/kaprel-host/run.h"

#include "platform/rbhost/rbhost.h"
#include "tools/kaprel-host/builtins.h"
#include "tools/kaprel-host/catalogue.h"
#include "tools/kaprel-host/checker.h"
#include "tools/kaprel-host/files.h"
#include "tools/kaprel-host/interpreter.h"
#include "tools/kaprel-host/parser.h"
#include "tools/kaprel-host/plugins.h"
#include "tools/kaprel-host/program_text.h"
#include "tools/kaprel-host/stopping.h"

namespace lang {

namespace {

const char *StageLabel(Stage stage) {
    switch (stage) {
        case Stage::Syntax: return "syntax error";
        case Stage::Check: return "error";
        case Stage::Run: return "run-time error";
        case Stage::Stop: return "stopped";
    }
    return "error";
}

std::string Message(const std::string &program, const ProgramError &e) {
    return program + ":" + std::to_string(e.pos.line) + ":" + std::to_string(e.pos.column) + ": " +
           StageLabel(e.stage) + ": " + e.message + "\n";
}

// The library loaded earlier that registered a global method or a class of
// the registrations from `first` on, or "": two copies of one library (or
// one loaded twice) would make every call to it ambiguous.
struct LoadedFile {
    std::string path;
    size_t first, end;  // its registrations
};

std::string LoadedAlready(const std::vector<LoadedFile> &loaded, size_t first) {
    const std::vector<rbhost::Registration> &all = rbhost::Registrations();
    for (size_t i = first; i < all.size(); ++i) {
        if (all[i].service == "PluginRegisterClassExtension") continue;  // libraries may extend one class
        for (const LoadedFile &file : loaded)
            for (size_t k = file.first; k < file.end; ++k)
                if (all[k].service == all[i].service && all[k].name == all[i].name) return file.path;
    }
    return {};
}

bool ReportMisuses(std::ostream &err) {
    for (const std::string &misuse : rbhost::Misuses()) err << "kaprel-host: host misuse: " << misuse << "\n";
    return !rbhost::Misuses().empty();
}

// Reading a program takes up to this many bytes of memory for each of its
// bytes (its tokens, then its tree, most of it in small blocks that cannot
// be asked for one by one); so much is asked for before it is read.
const uint64_t kReadingBytesPerByte = 200;

// Memory that runs out before the program runs stops it as memory that runs
// out while it runs does: a run-time error that says what it was for.
int OutOfMemory(const std::string &program, const std::string &message, std::ostream &err) {
    err << Message(program, ProgramError{Stage::Run, Pos{1, 1}, message});
    return kStopped;
}

}  // namespace

int RunProgram(const RunOptions &options, std::ostream &out, std::ostream &err) {
    std::string bytes, source, problem;
    bool read = ReadBytes(options.program, bytes, problem);
    // The text may be converted from UTF-16, growing by half.
    if ((!read && problem == kNoMemoryForItsBytes) || (read && !RoomFor(2 * static_cast<uint64_t>(bytes.size()) + 1)))
        return OutOfMemory(options.program, "not enough memory for the program's text", err);
    if (!read || !ProgramText(std::move(bytes), source, problem)) {
        err << "kaprel-host: cannot read the program " << options.program << ": " << problem << "\n";
        return kCannotStart;
    }

    LoadStandInQuickTime();
    std::vector<std::string> libraries = options.libraries.empty() ? LibrariesBesideTool() : options.libraries;
    std::vector<LoadedFile> loadedFiles;
    for (const std::string &library : libraries) {
        size_t first = rbhost::Registrations().size();
        rbhost::LoadedLibrary loaded = LoadNamedLibrary(library);
        if (!loaded.ok()) {
            err << "kaprel-host: cannot load " << library << ": " << loaded.problem << "\n";
            return kCannotStart;
        }
        std::string earlier = LoadedAlready(loadedFiles, first);
        if (!earlier.empty()) {
            err << "kaprel-host: cannot load " << NamedLibraryPath(library) << ": it registers what " << earlier
                << " registered already, as a second copy of one library does; load one of them\n";
            return kCannotStart;
        }
        loadedFiles.push_back({NamedLibraryPath(library), first, rbhost::Registrations().size()});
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
    if (!RoomFor(kReadingBytesPerByte * source.size()))
        return OutOfMemory(options.program,
                           "not enough memory to read the program's " + std::to_string(source.size()) + " bytes", err);
    ProgramError mistake;
    if (!Parse(source, program, mistake) || !CheckProgram(program, catalogue, mistake)) {
        err << Message(options.program, mistake);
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
    ProgramError stop;
    bool ran;
    {
        StopWatch watch(options.timeLimit);
        ran = interpreter.Run(stop);
    }
    if (!ran) {
        stopped = Message(options.program, stop);
        status = stop.stage == Stage::Stop ? kInterrupted : kStopped;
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
