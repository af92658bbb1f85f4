#include "tools/kaprel-host/inspect.h"

#include "platform/rbhost/rbhost.h"

void PrintInterface(std::ostream &out, const std::string &library) {
    for (const rbhost::Library &lib : rbhost::Libraries()) {
        if (lib.name != library) continue;
        out << lib.name << "\n";
        if (lib.version < 0)
            out << "  interface version: none registered\n";
        else
            out << "  interface version: " << lib.version << "\n";
    }
    for (const rbhost::Registration &r : rbhost::Registrations()) {
        if (r.library != library || r.service == "PluginRegisterMethod") continue;
        const rbhost::ClassRecord *c = rbhost::FindClass(r.name, r.service == "PluginRegisterClassExtension");
        if (!c) continue;
        if (c->extension)
            out << "  extension of " << c->name << "\n";
        else
            out << "  class " << c->name << " (class data " << c->dataSize << " bytes)\n";
        for (const rbhost::Property &p : c->properties)
            out << "    property " << p.name << " As " << p.type << (p.setter ? "" : " (read-only)") << "\n";
        for (const rbhost::Method &m : c->methods) out << "    method " << m.declaration << "\n";
    }
    bool any = false;
    for (const rbhost::Registration &r : rbhost::Registrations()) {
        if (r.library != library || r.service != "PluginRegisterMethod") continue;
        if (!any) out << "  global methods\n";
        any = true;
        out << "    " << r.name << "\n";
    }
}
