// kaprel-host: the stand-in host as a command-line tool.
//   kaprel-host inspect [--markdown] LIBRARY...   prints what each library registers
//   kaprel-host run [--library LIBRARY]... PROGRAM [ARGS...]
//                                                 runs a program against the libraries
//   kaprel-host --help | --version
#include <cstring>
#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "platform/rbhost/rbhost.h"
#include "tools/kaprel-host/inspect.h"
#include "tools/kaprel-host/plugins.h"
#include "tools/kaprel-host/run.h"

namespace {

const char kUsage[] =
    "usage: kaprel-host inspect [--markdown] LIBRARY...\n"
    "       kaprel-host run [--library LIBRARY]... PROGRAM [ARGS...]\n"
    "       kaprel-host --help | --version\n";

const char kHelp[] =
    "\n"
    "The stand-in REALbasic host of the Kaprel plug-ins, as a command-line tool.\n"
    "\n"
    "inspect    prints what each LIBRARY registers: its classes, extensions,\n"
    "           properties and methods (--markdown: as the reference lists them).\n"
    "run        loads the libraries named (by default every Kaprel library beside\n"
    "           this tool), runs PROGRAM against them and gives it ARGS.\n"
    "--help     prints this text.\n"
    "--version  prints the version, that of the libraries it comes with.\n"
    "\n"
    "A LIBRARY is a path (with a folder separator) or the name of a library beside\n"
    "this tool: KaprelText, or KaprelText.so / KaprelText.dll.\n"
    "\n"
    "run exits with 0 when the program ran to its end, 1 when it stopped with a\n"
    "run-time error, 2 when it could not start, 3 for a mistake in the program\n"
    "(syntax, names, types) and 4 when the host saw a library misbehave.\n";

int Usage() {
    std::cerr << kUsage;
    return 2;
}

int Inspect(int argc, char **argv) {
    bool markdown = argc > 0 && std::strcmp(argv[0], "--markdown") == 0;
    if (markdown) {
        --argc;
        ++argv;
    }
    if (argc < 1) return Usage();
    int status = 0;
    for (int i = 0; i < argc; ++i) {
        rbhost::LoadedLibrary library = lang::LoadNamedLibrary(argv[i]);
        if (!library.ok()) {
            std::cerr << "kaprel-host: cannot load " << argv[i] << ": " << library.problem << "\n";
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

int Run(int argc, char **argv) {
    lang::RunOptions options;
    int i = 0;
    while (i < argc && std::strcmp(argv[i], "--library") == 0) {
        if (i + 1 >= argc) return Usage();
        options.libraries.push_back(argv[i + 1]);
        i += 2;
    }
    if (i >= argc) return Usage();
    options.program = argv[i++];
    for (; i < argc; ++i) options.arguments.push_back(argv[i]);
#ifdef _WIN32
    // Print writes the program's bytes as they are, lines ending in LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    return lang::RunProgram(options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) return Usage();
    const char *command = argv[1];
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
        std::cout << kUsage << kHelp;
        return 0;
    }
    if (std::strcmp(command, "--version") == 0) {
        std::cout << "kaprel-host " KAPREL_VERSION "\n";
        return 0;
    }
    if (std::strcmp(command, "inspect") == 0) return Inspect(argc - 2, argv + 2);
    if (std::strcmp(command, "run") == 0) return Run(argc - 2, argv + 2);
    return Usage();
}
