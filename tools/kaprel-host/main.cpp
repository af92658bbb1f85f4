// kaprel-host: the stand-in host as a command-line tool.
//   kaprel-host inspect [--markdown] LIBRARY...   prints what each library registers
#include <cstring>
#include <iostream>

#include "platform/rbhost/rbhost.h"
#include "tools/kaprel-host/inspect.h"

namespace {

int Usage() {
    std::cerr << "usage: kaprel-host inspect [--markdown] LIBRARY...\n";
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
        rbhost::LoadedLibrary library = rbhost::LoadPlugin(argv[i]);
        if (!library.ok()) {
            std::cerr << "kaprel-host: cannot load " << argv[i] << " as a plug-in\n";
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

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) return Usage();
    if (std::strcmp(argv[1], "inspect") == 0) return Inspect(argc - 2, argv + 2);
    return Usage();
}
