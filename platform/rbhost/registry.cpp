// The registration services and what they learn: libraries with their
// interface versions, global methods, classes and extensions.
#include <cstring>
#include <map>

#include "platform/rbhost/internal.h"
#include "platform/rbhost/records.h"

namespace rbhost {

namespace {

// Keeps what libraries register and lets tests look it up, call it and make instances from it.
// BeginLibrary comes first and names the library that later registrations are credited to; the
// services then copy each record into one process-wide registry. Lookups hand out pointers into
// its vectors, so a later registration or ClearRegistry can leave such a pointer dangling.
// Instances are tracked apart, by address and class name, and find their class again through the
// registry.
struct RegistryState {
    std::vector<Registration> registrations;
    std::vector<Library> libraries;
    std::vector<ClassRecord> classes;
    std::vector<Method> globals;
    std::string currentLibrary;
    int32_t classDataOffset = 24;
};

RegistryState &registry() {
    static RegistryState r;
    return r;
}

// Building a std::string from a null pointer is undefined, so a null name or declaration becomes
// an empty one.
std::string Text(const char *s) { return s ? std::string(s) : std::string(); }

// A declaration that does not parse is noted as a misuse, but the method is still returned and
// registered, so a test can find it by its text.
Method ReadMethod(const RBMethodRecord &record) {
    Method m;
    m.declaration = Text(record.declaration);
    m.parsed = ParseDeclaration(m.declaration);
    m.routine = record.routine;
    if (!m.parsed.valid) NoteMisuse("a declaration this host cannot parse: " + m.declaration);
    if (record.reserved != 0) NoteMisuse("a nonzero reserved word in the method " + m.declaration);
    return m;
}

// Serves classes and extensions alike. The data offset is not read here: RegisterClassService
// fills it in, and an extension gets none.
ClassRecord ReadClass(const RBClassRecord *record, bool extension) {
    ClassRecord c;
    c.extension = extension;
    c.name = Text(record->name);
    c.dataSize = record->dataSize;
    c.library = registry().currentLibrary;
    // Another version is noted, yet the record is still read with this same layout.
    if (record->version != 5) NoteMisuse("class record version " + std::to_string(record->version));
    // A null array or a count of 0 or less ends the loop before anything is read.
    for (int32_t i = 0; i < record->propertyCount && record->properties; ++i) {
        const RBPropertyRecord &p = record->properties[i];
        c.properties.push_back({Text(p.name), Text(p.type), p.getter, p.setter});
    }
    for (int32_t i = 0; i < record->methodCount && record->methods; ++i)
        c.methods.push_back(ReadMethod(record->methods[i]));
    return c;
}

// The version goes to the newest library, and only while that is still the current one. After
// ClearRegistry the list is empty, so a version is logged but stored nowhere.
void RegisterVersionService(int32_t version) {
    LogCall("RegisterPluginVersion", nullptr, std::to_string(version));
    RegistryState &r = registry();
    if (!r.libraries.empty() && r.libraries.back().name == r.currentLibrary) r.libraries.back().version = version;
}

void RegisterMethodService(RBMethodRecord *record) {
    // Logged ahead of the null check, so that a call with a null record is counted too.
    LogCall("PluginRegisterMethod", record, record && record->declaration ? record->declaration : "");
    if (!record) return;
    Method m = ReadMethod(*record);
    registry().registrations.push_back({"PluginRegisterMethod", m.declaration, registry().currentLibrary});
    registry().globals.push_back(m);
}

void RegisterClassService(RBClassRecord *record) {
    LogCall("PluginRegisterClass", record, record && record->name ? record->name : "");
    if (!record) return;
    record->dataOffset = registry().classDataOffset;  // the host enters it
    ClassRecord c = ReadClass(record, false);
    // NewInstance goes by this copy, so a later SetClassDataOffset affects only classes registered
    // after it.
    c.dataOffset = record->dataOffset;
    registry().registrations.push_back({"PluginRegisterClass", c.name, registry().currentLibrary});
    registry().classes.push_back(c);
}

void RegisterExtensionService(RBClassRecord *record) {
    LogCall("PluginRegisterClassExtension", record, record && record->name ? record->name : "");
    if (!record) return;
    ClassRecord c = ReadClass(record, true);
    registry().registrations.push_back({"PluginRegisterClassExtension", c.name, registry().currentLibrary});
    registry().classes.push_back(c);
}

// Holds class names instead of ClassRecord pointers, which would dangle once the vector of classes
// grows.
std::map<const void *, std::string> &instanceClasses() {
    static std::map<const void *, std::string> m;
    return m;
}

// Handed to EnterObject by NewInstance. Without the erase, a later block at the same address would
// still pass for an instance of the old class.
void DestroyInstance(void *instance) {
    instanceClasses().erase(instance);
    HostFree(instance);
}

}  // namespace

void BeginLibrary(const std::string &name) {
    registry().currentLibrary = name;
    // -1 means that the library has not registered a version yet.
    registry().libraries.push_back({name, -1});
}

void SetClassDataOffset(int32_t offset) { registry().classDataOffset = offset; }
int32_t ClassDataOffset() { return registry().classDataOffset; }

const std::vector<Registration> &Registrations() { return registry().registrations; }
const std::vector<Library> &Libraries() { return registry().libraries; }
const std::vector<ClassRecord> &Classes() { return registry().classes; }
const std::vector<Method> &GlobalMethods() { return registry().globals; }

// The first registered match wins. A class and an extension of the same name are told apart by the
// flag.
const ClassRecord *FindClass(const std::string &name, bool extension) {
    for (const ClassRecord &c : registry().classes)
        if (c.name == name && c.extension == extension) return &c;
    return nullptr;
}

// Compares the whole declaration text, so a difference in spacing or case means no match.
void *FindGlobal(const std::string &declaration) {
    for (const Method &m : registry().globals)
        if (m.declaration == declaration) return m.routine;
    return nullptr;
}

// Searches each record of that name in order of registration, extensions included, so a method
// added by an extension is found as well.
void *FindMember(const std::string &className, const std::string &declaration) {
    for (const ClassRecord &c : registry().classes) {
        if (c.name != className) continue;
        for (const Method &m : c.methods)
            if (m.declaration == declaration) return m.routine;
    }
    return nullptr;
}

const Property *FindProperty(const std::string &className, const std::string &property) {
    for (const ClassRecord &c : registry().classes) {
        if (c.name != className) continue;
        for (const Property &p : c.properties)
            if (p.name == property) return &p;
    }
    return nullptr;
}

// The current library name, the data offset and live instances stay. InstanceData gives null for
// such an instance until its class is registered again.
void ClearRegistry() {
    RegistryState &r = registry();
    r.registrations.clear();
    r.libraries.clear();
    r.classes.clear();
    r.globals.clear();
}

// Class data follows the host's own part of the instance, at the offset this
// host entered; the instance is zero-filled, so h and v start as 0.0.
void *NewInstance(const std::string &className) {
    const ClassRecord *c = FindClass(className, false);
    if (!c) return nullptr;
    // With the starting offset of 24 and a dataSize of 16 the block is 40 bytes, and the data
    // begins at byte 24.
    size_t size = static_cast<size_t>(c->dataOffset) + static_cast<size_t>(c->dataSize);
    // One byte stands in for a size of 0, so that the instance still has an address of its own.
    void *instance = HostAllocate(size ? size : 1);
    if (!instance) return nullptr;
    EnterObject(instance, Kind::Instance, &DestroyInstance);
    instanceClasses()[instance] = className;
    return instance;
}

void *InstanceData(const void *instance) {
    auto it = instanceClasses().find(instance);
    if (it == instanceClasses().end()) return nullptr;
    const ClassRecord *c = FindClass(it->second, false);
    if (!c) return nullptr;
    return static_cast<unsigned char *>(const_cast<void *>(instance)) + c->dataOffset;
}

void AddRegistryServices() {
    AddServiceFn("RegisterPluginVersion", &RegisterVersionService);
    AddServiceFn("PluginRegisterMethod", &RegisterMethodService);
    AddServiceFn("PluginRegisterClass", &RegisterClassService);
    AddServiceFn("PluginRegisterClassExtension", &RegisterExtensionService);
}

}  // namespace rbhost
