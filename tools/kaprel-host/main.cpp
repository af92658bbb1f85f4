// kaprel-host: the stand-in host as a command-line tool.
//   kaprel-host inspect [--markdown] LIBRARY...   prints what each library registers
//   kaprel-host run [--library LIBRARY]... PROGRAM [ARGS...]
//                                                 runs a program against the libraries
//   kaprel-host --help | --version               (-h, -V)
#include <cstring>
#include <iostream>
#include <new>
#include <vector>

#include "platform/rbhost/rbhost.h"
#include "tools/kaprel-host/inspect.h"
#include "tools/kaprel-host/plugins.h"
#include "tools/kaprel-host/run.h"
#include "tools/kaprel-host/text_output.h"

namespace {

const char kUsage[] =
    "usage: kaprel-host inspect [--markdown] LIBRARY...\n"
    "       kaprel-host run [--library LIBRARY]... PROGRAM [ARGS...]\n"
    "       kaprel-host --help | --version\n";

const char kHelp[] =
    "\n"
    "The stand-in REALbasic host of the Kaprel plug-ins, as a command-line tool.\n"
    "\n"
    "inspect        prints what each LIBRARY registers: its classes, extensions,\n"
    "               properties and methods (--markdown: as the reference lists them).\n"
    "run            loads the libraries named (by default every Kaprel library beside\n"
    "               this tool), runs PROGRAM against them and gives it ARGS.\n"
    "-h, --help     prints this text.\n"
    "-V, --version  prints the version, that of the libraries it comes with.\n"
    "--             ends the options: what follows is a LIBRARY or the PROGRAM\n"
    "               even if it starts with -.\n"
    "\n"
    "A LIBRARY is a path (with a folder separator) or the name of a library beside\n"
    "this tool: KaprelText, or KaprelText.so / KaprelText.dll.\n"
    "\n"
    "run exits with 0 when the program ran to its end, 1 when it stopped with a\n"
    "run-time error, 2 when it could not start, 3 for a mistake in the program\n"
    "(syntax, names, types) and 4 when the host saw a library misbehave.\n"
    "Every command exits with 2 for a mistake in how it was called.\n";

int Usage() {
    std::cerr << kUsage;
    return 2;
}

// Whether an argument in an option's place is one: "-" alone is a name.
bool IsOption(const char *argument) { return argument[0] == '-' && argument[1] != '\0'; }

bool Is(const char *argument, const char *shortName, const char *longName) {
    return std::strcmp(argument, shortName) == 0 || std::strcmp(argument, longName) == 0;
}

// The options every command takes; any other is unknown. Gives the exit
// status.
int CommonOption(const char *option) {
    if (Is(option, "-h", "--help")) {
        std::cout << kUsage << kHelp;
        return 0;
    }
    if (Is(option, "-V", "--version")) {
        std::cout << "kaprel-host " KAPREL_VERSION "\n";
        return 0;
    }
    std::cerr << "kaprel-host: unknown option " << option << " (see --help)\n";
    return 2;
}

// kaprel-host inspect [--markdown] LIBRARY...: options may stand anywhere
// before a "--".
int Inspect(int argc, char **argv) {
    bool markdown = false;
    bool options = true;
    std::vector<const char *> names;
    for (int i = 0; i < argc; ++i) {
        if (!options || !IsOption(argv[i])) {
            names.push_back(argv[i]);
        } else if (std::strcmp(argv[i], "--") == 0) {
            options = false;
        } else if (std::strcmp(argv[i], "--markdown") == 0) {
            markdown = true;
        } else {
            return CommonOption(argv[i]);
        }
    }
    if (names.empty()) return Usage();
    int status = 0;
    for (const char *name : names) {
        rbhost::LoadedLibrary library = lang::LoadNamedLibrary(name);
        if (!library.ok()) {
            std::cerr << "kaprel-host: cannot load " << name << ": " << library.problem << "\n";
            status = 1;
            continue;
        }
        if (markdown)
            PrintInterfaceMarkdown(std::cout, library.name);
        else
            PrintInterface(std::cout, library.name);
        for (const std::string &misuse : rbhost::Misuses()) std::cerr << "kaprel-host: " << misuse << "\n";
        if (!rbhost::Misuses().empty()) status = 1;
    }
    return status;
}

// kaprel-host run [--library LIBRARY]... PROGRAM [ARGS...]: the options come
// before PROGRAM; what follows it is the program's own.
int Run(int argc, char **argv) {
    lang::RunOptions options;
    int i = 0;
    for (; i < argc && IsOption(argv[i]); ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
        if (std::strcmp(argv[i], "--library") != 0) return CommonOption(argv[i]);
        if (i + 1 >= argc) return Usage();
        options.libraries.push_back(argv[++i]);
    }
    if (i >= argc) return Usage();
    options.program = argv[i++];
    for (; i < argc; ++i) options.arguments.push_back(argv[i]);
    return lang::RunProgram(options, std::cout, std::cerr);
}

int Command(int argc, char **argv) {
    if (argc < 2) return Usage();
    const char *command = argv[1];
    if (std::strcmp(command, "inspect") == 0) return Inspect(argc - 2, argv + 2);
    if (std::strcmp(command, "run") == 0) return Run(argc - 2, argv + 2);
    if (IsOption(command)) return CommonOption(command);
    std::cerr << "kaprel-host: unknown command " << command << " (see --help)\n";
    return 2;
}

}  // namespace

// Memory that runs out where nothing closer says so ends the tool with a
// message, never an abort.
int main(int argc, char **argv) {
    lang::SystemTextOutput text;
    try {
        return Command(argc, argv);
    } catch (const std::bad_alloc &) {
        std::cerr << "kaprel-host: not enough memory to go on\n";
        return 1;
    }
}
