/*
 * Prints what a library registered with the plugin host, as indented text or as Markdown. Both
 * printers take the version from VersionOf, then walk the host's registration list twice, first
 * for classes and extensions and then for global methods. The walks hand each match to a lambda
 * that does the formatting, so both outputs share one order and one choice of entries.
 */
#include "tools/kaprel-host/inspect.h"

#include "platform/rbhost/rbhost.h"

namespace {

// The callers take a negative result as no version, so -1 stands for a library that is not in the
// list.
int32_t VersionOf(const std::string &library) {
    for (const rbhost::Library &lib : rbhost::Libraries())
        if (lib.name == library) return lib.version;
    return -1;
}

// The classes and extensions of a library in the order it registered them.
template <typename Visit>
void ForEachClass(const std::string &library, Visit visit) {
    // The list gives the order and the owning library; the details come from the class record. The
    // extension flag is part of the lookup because a class and an extension of it can share a
    // name. An entry without a record is skipped.
    for (const rbhost::Registration &r : rbhost::Registrations()) {
        if (r.library != library || r.service == "PluginRegisterMethod") continue;
        const rbhost::ClassRecord *c = rbhost::FindClass(r.name, r.service == "PluginRegisterClassExtension");
        if (c) visit(*c);
    }
}

// For a global method the registration's name holds the whole declaration, which is what the
// visitor receives.
template <typename Visit>
void ForEachGlobal(const std::string &library, Visit visit) {
    for (const rbhost::Registration &r : rbhost::Registrations())
        if (r.library == library && r.service == "PluginRegisterMethod") visit(r.name);
}

}  // namespace

void PrintInterface(std::ostream &out, const std::string &library) {
    int32_t version = VersionOf(library);
    out << library << "\n";
    if (version < 0)
        out << "  interface version: none registered\n";
    else
        out << "  interface version: " << version << "\n";
    ForEachClass(library, [&](const rbhost::ClassRecord &c) {
        if (c.extension)
            out << "  extension of " << c.name << "\n";
        else
            out << "  class " << c.name << " (class data " << c.dataSize << " bytes)\n";
        for (const rbhost::Property &p : c.properties)
            out << "    property " << p.name << " As " << p.type << (p.setter ? "" : " (read-only)") << "\n";
        for (const rbhost::Method &m : c.methods) out << "    method " << m.declaration << "\n";
    });
    // The heading waits for the first method, so a library without global methods prints no empty
    // section.
    bool any = false;
    ForEachGlobal(library, [&](const std::string &declaration) {
        if (!any) out << "  global methods\n";
        any = true;
        out << "    " << declaration << "\n";
    });
}

void PrintInterfaceMarkdown(std::ostream &out, const std::string &library) {
    out << "## " << library << "\n\n";
    int32_t version = VersionOf(library);
    if (version >= 0) out << "Interface version " << version << ".\n\n";
    ForEachClass(library, [&](const rbhost::ClassRecord &c) {
        out << (c.extension ? "### Extension of `" : "### Class `") << c.name << "`\n\n";
        for (const rbhost::Property &p : c.properties)
            out << "- `" << p.name << " As " << p.type << "`" << (p.setter ? "" : " (read-only)") << "\n";
        for (const rbhost::Method &m : c.methods) out << "- `" << m.declaration << "`\n";
        out << "\n";
    });
    bool any = false;
    ForEachGlobal(library, [&](const std::string &declaration) {
        if (!any) out << "### Global methods\n\n";
        any = true;
        out << "- `" << declaration << "`\n";
    });
    // The blank line closes the list, so that a following library's heading starts apart from it.
    if (any) out << "\n";
}
