// KaprelText's interface: four global methods.
#include "host/plugin_entry.h"
#include "host/records.h"
#include "host/services.h"
#include "text/substring.h"

const int32_t host::kPluginInterfaceVersion = 3;

namespace {

MethodDefinition textMethods[] = {
    KAPREL_METHOD(text::Mid, "kpl_Mid(Source as String, Start as Integer) as String"),
    KAPREL_METHOD(text::MidB, "kpl_MidB(Source as String, Start as Integer) as String"),
    KAPREL_METHOD(text::LenMid, "kpl_LenMid(Source as string, Start as Integer, Length as Integer) as String"),
    KAPREL_METHOD(text::LenMidB, "kpl_LenMidB(Source as string, Start as Integer, Length as Integer) as String"),
};

}  // namespace

void host::PluginEntry() {
    // By reference, so that the pointer handed over is to the table's own entry, which stays in
    // place after this returns, and not to a copy that ends with its turn of the loop.
    for (MethodDefinition &method : textMethods) host::PluginRegisterMethod(&method);
}
