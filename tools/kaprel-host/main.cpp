// kaprel-host: the stand-in host as a command-line tool.
//   kaprel-host inspect [--markdown] LIBRARY...   prints what each library registers
//   kaprel-host run [--library LIBRARY]... [--time-limit SECONDS] PROGRAM [ARGS...]
//                                                 runs a program against the libraries
//   kaprel-host --help | --version               (-h, -V)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#include "platform/rbhost/rbhost.h"
#include "tools/kaprel-host/files.h"
#include "tools/kaprel-host/inspect.h"
#include "tools/kaprel-host/linked_libraries.h"
#include "tools/kaprel-host/memory_reserve.h"
#include "tools/kaprel-host/plugins.h"
#include "tools/kaprel-host/run.h"
#include "tools/kaprel-host/text_output.h"

namespace {

// Goes out alone, to standard error, after a mistake in the call, and ahead of kHelp for --help;
// kHelp opens with an empty line for that reason and does not repeat the forms.
const char kUsage[] =
    "usage: kaprel-host inspect [--markdown] LIBRARY...\n"
    "       kaprel-host run [--library LIBRARY]... [--time-limit SECONDS]\n"
    "                       PROGRAM [ARGS...]\n"
    "       kaprel-host --help | --version\n";

const char kHelp[] =
    "\n"
    "The stand-in REALbasic host of the Kaprel plug-ins, as a command-line tool.\n"
    "\n"
    "Commands and options\n"
    "  inspect       prints what each LIBRARY registers: its classes, extensions,\n"
    "                properties and methods (--markdown: as the reference lists\n"
    "                them).\n"
    "  run           loads the libraries named (by default every Kaprel library\n"
    "                beside this tool), runs PROGRAM against them and gives it ARGS.\n"
    "  --library LIBRARY  (run) loads LIBRARY; once for each library wanted.\n"
    "  --time-limit SECONDS  (run) stops the program after SECONDS, as Ctrl-C does.\n"
    "  -h, --help    prints this text.\n"
    "  -V, --version prints the version, that of the libraries it comes with.\n"
    "  --            ends the options: what follows is a LIBRARY or the PROGRAM\n"
    "                even if it starts with -.\n"
    "\n"
    "A LIBRARY is a path (with a folder separator) or the name of a library beside\n"
    "this tool: KaprelText, or KaprelText.so / KaprelText.dll.\n"
    "\n"
    "The language: a subset of REALbasic's, names without regard to case\n"
    "  Statements  Dim a, b As Type [= value], Dim p As New Class[(args)];\n"
    "              target = value; Method args; Print [value];\n"
    "              If ... Then ... [ElseIf ... Then ...] [Else ...] End If;\n"
    "              For i [As Integer] = a To b [Step s] ... Next; While ... Wend;\n"
    "              Do [Until ...] ... Loop [Until ...]; Exit [For|While|Do].\n"
    "  Types       Integer, Double, Boolean, Color, String; Picture, MemoryBlock,\n"
    "              Movie, MoviePlayer, FolderItem and the libraries' classes.\n"
    "  Operators   Or And Not = <> < > <= >= & + - * / \\ Mod; literals 12 &hFF\n"
    "              2.5 \"text\" &cRRGGBB True False Nil; comments ' // Rem.\n"
    "  Built-ins   values: Str Val Hex Abs Round RGB, Color.Red .Green .Blue\n"
    "              String and files: LenB AscB ChrB EncodeHex ReadFile WriteFile\n"
    "              text encodings: ConvertEncoding(s, e) DefineEncoding(s, e),\n"
    "                Encodings.UTF8 .ShiftJIS .ASCII .WindowsLatin1 .ISOLatin1\n"
    "              the program: ArgCount Arg(n) PeakMemoryKB\n"
    "              MemoryBlock: New MemoryBlock(size) .Size .Byte(i) .Long(i)\n"
    "              Picture: New Picture(w, h) LoadPicture SavePicture .Width\n"
    "                .Height .Pixel(x, y), read or set (PNG and BMP, at most\n"
    "                67108864 pixels)\n"
    "              FolderItem: GetFolderItem(path) .AbsolutePath .Exists .Length\n"
    "              Movie: NewStandInMovie .AddVideoTrack .AddSoundTrack,\n"
    "                NewMoviePlayer (the stand-in QuickTime of the Linux playground)\n"
    "  The libraries' methods: kaprel-host inspect LIBRARY.\n"
    "\n"
    "In the release archives: the whole language, with examples, in\n"
    "examples/README.md; each library's methods in reference.html (in the\n"
    "sources docs/reference.md); installing in INSTALL.txt.\n"
    "\n"
    "run exits with 0 when the program ran to its end, 1 when it stopped with a\n"
    "run-time error, 2 when it could not start, 3 for a mistake in the program\n"
    "(syntax, names, types), 4 when the host saw a library misbehave and 5 when\n"
    "Ctrl-C or --time-limit stopped it (what it printed is kept, and where it\n"
    "stopped is said). Every command exits with 2 for a mistake in how it was\n"
    "called.\n";

// Gives back the status so that a caller can end with "return Usage()"; 2 is what the help
// promises for a mistake in how the tool was called.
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
        // The preprocessor joins the three literals, so KAPREL_VERSION has to be defined as a
        // quoted string, not as a bare number.
        std::cout << "kaprel-host " KAPREL_VERSION "\n";
        return 0;
    }
    // Help and version are answers, printed to standard output with status 0; an unknown option is
    // a mistake, so it goes to standard error with 2.
    std::cerr << "kaprel-host: unknown option " << option << " (see --help)\n";
    return 2;
}

// kaprel-host inspect [--markdown] LIBRARY...: options may stand anywhere
// before a "--".
int Inspect(int argc, char **argv) {
    bool markdown = false;
    // Cleared by the first "--". From then on each argument is taken as a library name, even a
    // second "--".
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
            // Ends the command at once. As loading starts after all arguments are read, "inspect
            // KaprelText --help" prints the help and loads nothing.
            return CommonOption(argv[i]);
        }
    }
    if (names.empty()) return Usage();
    // Becomes 1 when a library cannot be loaded or misuses the host, and stays 1; the libraries
    // after it are still inspected.
    int status = 0;
    for (const char *name : names) {
        // The listing below goes by library.name rather than by the argument, which may be a path.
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
        // Read after the listing, so that a library which loads but misuses the host still has its
        // interface printed before the complaint.
        for (const std::string &misuse : rbhost::Misuses()) std::cerr << "kaprel-host: " << misuse << "\n";
        if (!rbhost::Misuses().empty()) status = 1;
    }
    return status;
}

// kaprel-host run [--library LIBRARY]... [--time-limit SECONDS] PROGRAM
// [ARGS...]: the options come before PROGRAM; what follows it is the
// program's own.
int Run(int argc, char **argv) {
    lang::RunOptions options;
    int i = 0;
    // Stops at the first argument that is not an option, so in "run a.txt --time-limit 5" both
    // "--time-limit" and "5" go to the program.
    for (; i < argc && IsOption(argv[i]); ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            // The break skips the loop's own ++i, so "--" is stepped over here; otherwise it would
            // be taken for the PROGRAM.
            ++i;
            break;
        }
        bool library = std::strcmp(argv[i], "--library") == 0;
        if (!library && std::strcmp(argv[i], "--time-limit") != 0) return CommonOption(argv[i]);
        if (i + 1 >= argc) return Usage();
        // Whatever follows the option is its value, even if it starts with "-". The loop's ++i
        // then moves past the value.
        const char *value = argv[++i];
        if (library) {
            options.libraries.push_back(value);
            continue;
        }
        char *end = nullptr;
        options.timeLimit = std::strtod(value, &end);
        // Refuses text without a number (end == value) and text after one, as in "10s". The range
        // is tested in the positive and then negated so that "nan", for which each comparison is
        // false, is refused too; "inf" fails the upper bound.
        if (end == value || *end != '\0' || !(options.timeLimit > 0 && options.timeLimit < 1e9)) {
            std::cerr << "kaprel-host: --time-limit takes a number of seconds more than 0, such as 10 or 0.5, not "
                      << value << "\n";
            return 2;
        }
    }
    // Options alone, as in "run --library KaprelText", name no program to run.
    if (i >= argc) return Usage();
    options.program = argv[i++];
    for (; i < argc; ++i) options.arguments.push_back(argv[i]);
    return lang::RunProgram(options, std::cout, std::cerr);
}

// Picks the command from argv[1] and passes on what follows it, so Inspect and Run count their
// arguments from 0. The value returned is the exit status of the process.
int Command(int argc, char **argv) {
    if (argc < 2) return Usage();
    const char *command = argv[1];
    if (std::strcmp(command, "inspect") == 0) return Inspect(argc - 2, argv + 2);
    if (std::strcmp(command, "run") == 0) return Run(argc - 2, argv + 2);
    // Tried after the command names, so that --help and --version also work with no command before
    // them.
    if (IsOption(command)) return CommonOption(command);
    std::cerr << "kaprel-host: unknown command " << command << " (see --help)\n";
    return 2;
}

}  // namespace

int main(int argc, char **argv) {
    // An object rather than a call: it lives until main returns, and so spans all that Command
    // prints.
    lang::SystemTextOutput text;
    // Comes before the arguments are converted and the command runs, so that an allocation failing
    // from here on first gives back the 16 MB reserve.
    lang::HoldMemoryReserve();
#ifdef __wasi__
    lang::LinkLibraries();
    // Each line goes out as it ends, so that the page shows what a run has
    // printed also while it runs on, and of a run it then stops.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
#endif
#ifdef _WIN32
    // The command line as the system holds it, in UTF-16, so that a file
    // named in any language reaches the program as UTF-8 whatever the
    // code page (argv has the code page's bytes, "?" for the rest).
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // Declared outside the if below because argv will point into them, and they must outlive the
    // call of Command.
    std::vector<std::string> arguments;
    std::vector<char *> pointers;
    // On failure CommandLineToArgvW gives null; argc and argv then stay as the C runtime passed
    // them.
    if (wide) {
        for (int i = 0; i < count; ++i) arguments.push_back(lang::Utf8(wide[i]));
        LocalFree(wide);
        // Pointers are taken once the vector is complete: while it grows its strings may move, and
        // a short string keeps its characters inside itself, so an earlier pointer would dangle.
        for (std::string &argument : arguments) pointers.push_back(&argument[0]);
        // Keeps the rule that argv[argc] is null; count does not include this entry.
        pointers.push_back(nullptr);
        argc = count;
        argv = pointers.data();
    }
#endif
    return Command(argc, argv);
}
