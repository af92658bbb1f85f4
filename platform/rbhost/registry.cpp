// The registration services and what they learn: libraries with their
// interface versions, global methods, classes and extensions. The records
// are the library's static data: every word the contract fixes as zero is
// checked, and each record is read again whenever a routine is looked up in
// it, while its library is loaded; a record that changed is a misuse.
#include <cstring>
#include <map>

#include "platform/rbhost/internal.h"
#include "platform/rbhost/records.h"

namespace rbhost {

namespace {

// A record as the host read it, to compare with what it holds later.
struct Kept {
    const void *module;  // null once its library is unloaded
    std::string bytes;   // the record's own
    std::string image;   // with the texts and tables it points to
};

// classes and classRecords grow together, as do globals and globalRecords: a lookup finds an entry
// in the first and takes the record at the same index from the second. Adding to one alone would
// check the wrong record.
struct RegistryState {
    std::vector<Registration> registrations;
    std::vector<Library> libraries;
    std::vector<ClassRecord> classes;
    std::vector<const RBClassRecord *> classRecords;  // by the index of classes
    std::vector<Method> globals;
    std::vector<const RBMethodRecord *> globalRecords;  // by the index of globals
    // Keyed by the record's address, so registering the same record again replaces what was kept
    // of it.
    std::map<const void *, Kept> kept;
    // Set by BeginLibrary and stamped on whatever is registered until the next one begins.
    std::string currentLibrary;
    const void *currentModule = nullptr;
    int32_t classDataOffset = 24;
};

RegistryState &registry() {
    static RegistryState r;
    return r;
}

std::string Text(const char *s) { return s ? std::string(s) : std::string(); }

// The words of a record that must be zero, checked one by one.
template <size_t N>
bool AllZero(const intptr_t (&words)[N]) {
    for (intptr_t w : words)
        if (w != 0) return false;
    return true;
}

// Copies the texts, so the result does not depend on the library's memory. A bad declaration or
// reserved word is noted, but the method is still returned and can be found by its text.
Method ReadMethod(const RBMethodRecord &record) {
    Method m;
    m.declaration = Text(record.declaration);
    m.parsed = ParseDeclaration(m.declaration);
    m.routine = record.routine;
    if (!m.parsed.valid) NoteMisuse("a declaration this host cannot parse: " + m.declaration);
    if (record.reserved != 0) NoteMisuse("a nonzero reserved word in the method " + m.declaration);
    return m;
}

// Leaves dataOffset at 0: the class service fills it in afterwards, and an extension has none.
ClassRecord ReadClass(const RBClassRecord *record, bool extension) {
    ClassRecord c;
    c.extension = extension;
    c.name = Text(record->name);
    c.dataSize = record->dataSize;
    c.library = registry().currentLibrary;
    // Another version is noted, and the record is still read with the same layout.
    if (record->version != 5) NoteMisuse("class record version " + std::to_string(record->version));
    if (record->reserved0 != 0 || !AllZero(record->reserved1) || !AllZero(record->reserved2))
        NoteMisuse("a nonzero reserved word in the class record of " + c.name);
    // A null table or a count of 0 or less gives no properties.
    for (int32_t i = 0; i < record->propertyCount && record->properties; ++i) {
        const RBPropertyRecord &p = record->properties[i];
        if (p.reserved0 != 0 || p.reserved1 != 0 || !AllZero(p.reserved2))
            NoteMisuse("a nonzero reserved word in the property " + c.name + "." + Text(p.name));
        c.properties.push_back({Text(p.name), Text(p.type), p.getter, p.setter});
    }
    for (int32_t i = 0; i < record->methodCount && record->methods; ++i)
        c.methods.push_back(ReadMethod(record->methods[i]));
    return c;
}

// Takes the raw bytes, pointers and any gaps between fields included, so two images are equal only
// if the memory was.
template <typename T>
void Append(std::string &image, const T &record) {
    image.append(reinterpret_cast<const char *>(&record), sizeof record);
}

// The closing zero keeps neighbouring texts apart: "ab" and "c" would otherwise give the same
// image as "a" and "bc".
void AppendText(std::string &image, const char *text) {
    image += Text(text);
    image += '\0';
}

// Everything the host reads from a record: its bytes and the texts and
// tables it points to.
std::string ImageOf(const RBMethodRecord *record) {
    std::string image;
    Append(image, *record);
    AppendText(image, record->declaration);
    return image;
}

std::string ImageOf(const RBClassRecord *record) {
    std::string image;
    Append(image, *record);
    AppendText(image, record->name);
    for (int32_t i = 0; i < record->propertyCount && record->properties; ++i) {
        const RBPropertyRecord &p = record->properties[i];
        Append(image, p);
        AppendText(image, p.name);
        AppendText(image, p.type);
    }
    for (int32_t i = 0; i < record->methodCount && record->methods; ++i) image += ImageOf(&record->methods[i]);
    return image;
}

template <typename Record>
std::string BytesOf(const Record *record) {
    std::string bytes;
    Append(bytes, *record);
    return bytes;
}

// For a class this must come after dataOffset is entered, or the host's own write would later show
// up as a change.
template <typename Record>
void Keep(const Record *record) {
    registry().kept[record] = Kept{registry().currentModule, BytesOf(record), ImageOf(record)};
}

// Reads a record again; its library's static data must be as registered.
// What it points to is followed only while its own bytes are unchanged.
template <typename Record>
void ReadAgain(const Record *record, const std::string &what) {
    auto it = registry().kept.find(record);
    // Without a kept copy there is nothing to compare, and a null module means the memory may be
    // gone, so the record must not be touched.
    if (it == registry().kept.end() || !it->second.module) return;
    // The order matters: if the record's own bytes differ, || stops before ImageOf follows
    // pointers and counts that may no longer be good.
    if (BytesOf(record) != it->second.bytes || ImageOf(record) != it->second.image)
        NoteMisuse("the definition record of " + what + " changed after its registration");
}

void RegisterVersionService(int32_t version) {
    LogCall("RegisterPluginVersion", nullptr, std::to_string(version));
    RegistryState &r = registry();
    // The version goes to the library begun last; with no library begun the call is just logged.
    if (!r.libraries.empty() && r.libraries.back().name == r.currentLibrary) r.libraries.back().version = version;
}

void RegisterMethodService(RBMethodRecord *record) {
    // Logged before the null check, so a call without a record is counted as well.
    LogCall("PluginRegisterMethod", record, record && record->declaration ? record->declaration : "");
    if (!record) {
        NoteMisuse("PluginRegisterMethod without a record");
        return;
    }
    Method m = ReadMethod(*record);
    registry().registrations.push_back({"PluginRegisterMethod", m.declaration, registry().currentLibrary});
    registry().globals.push_back(m);
    registry().globalRecords.push_back(record);
    Keep(record);
}

void RegisterClassService(RBClassRecord *record) {
    LogCall("PluginRegisterClass", record, record && record->name ? record->name : "");
    if (!record) {
        NoteMisuse("PluginRegisterClass without a record");
        return;
    }
    // Entered before ReadClass and Keep, so the kept bytes already hold it. By default the library
    // finds 24 here and looks for its data 24 bytes into each instance.
    record->dataOffset = registry().classDataOffset;  // the host enters it
    ClassRecord c = ReadClass(record, false);
    c.dataOffset = record->dataOffset;
    registry().registrations.push_back({"PluginRegisterClass", c.name, registry().currentLibrary});
    registry().classes.push_back(c);
    registry().classRecords.push_back(record);
    Keep(record);
}

// Works like the class service except that nothing is written into the record: an extension adds
// members to a host class and has no class data placed by this host.
void RegisterExtensionService(RBClassRecord *record) {
    LogCall("PluginRegisterClassExtension", record, record && record->name ? record->name : "");
    if (!record) {
        NoteMisuse("PluginRegisterClassExtension without a record");
        return;
    }
    ClassRecord c = ReadClass(record, true);
    registry().registrations.push_back({"PluginRegisterClassExtension", c.name, registry().currentLibrary});
    registry().classes.push_back(c);
    registry().classRecords.push_back(record);
    Keep(record);
}

// The class name of each live instance, from which InstanceData finds the offset.
std::map<const void *, std::string> &instanceClasses() {
    static std::map<const void *, std::string> m;
    return m;
}

// The entry goes with the memory, since a later allocation may get the same address and would be
// taken for an instance of the old class.
void DestroyInstance(void *instance) {
    instanceClasses().erase(instance);
    HostFree(instance);
}

}  // namespace

// Has to run before the library registers anything, or its records are booked under the previous
// name and module.
void BeginLibrary(const std::string &name, const void *module) {
    registry().currentLibrary = name;
    registry().currentModule = module;
    registry().libraries.push_back({name, -1});
}

// The entries stay, but with a null module ReadAgain returns before it reads the unloaded memory.
void ForgetRecordsOf(const void *module) {
    for (auto &item : registry().kept)
        if (item.second.module == module) item.second.module = nullptr;
}

// Applies to classes registered from now on; those already registered keep the offset entered in
// their record.
void SetClassDataOffset(int32_t offset) { registry().classDataOffset = offset; }
int32_t ClassDataOffset() { return registry().classDataOffset; }

const std::vector<Registration> &Registrations() { return registry().registrations; }
const std::vector<Library> &Libraries() { return registry().libraries; }
const std::vector<ClassRecord> &Classes() { return registry().classes; }
const std::vector<Method> &GlobalMethods() { return registry().globals; }

// The pointer leads into the vector of classes, so a later registration or ClearRegistry can
// invalidate it. The first match in order of registration wins.
const ClassRecord *FindClass(const std::string &name, bool extension) {
    for (const ClassRecord &c : registry().classes)
        if (c.name == name && c.extension == extension) return &c;
    return nullptr;
}

void *FindGlobal(const std::string &declaration) {
    const RegistryState &r = registry();
    for (size_t i = 0; i < r.globals.size(); ++i)
        if (r.globals[i].declaration == declaration) {
            // A changed record is noted as a misuse, yet the routine returned is the one read at
            // registration.
            ReadAgain(r.globalRecords[i], declaration);
            return r.globals[i].routine;
        }
    return nullptr;
}

// Goes through classes and extensions alike: if the first record of that name lacks the
// declaration, the search goes on to the next one.
void *FindMember(const std::string &className, const std::string &declaration) {
    const RegistryState &r = registry();
    for (size_t i = 0; i < r.classes.size(); ++i) {
        if (r.classes[i].name != className) continue;
        for (const Method &m : r.classes[i].methods)
            if (m.declaration == declaration) {
                ReadAgain(r.classRecords[i], className);
                return m.routine;
            }
    }
    return nullptr;
}

const Property *FindProperty(const std::string &className, const std::string &property) {
    const RegistryState &r = registry();
    for (size_t i = 0; i < r.classes.size(); ++i) {
        if (r.classes[i].name != className) continue;
        for (const Property &p : r.classes[i].properties)
            if (p.name == property) {
                ReadAgain(r.classRecords[i], className);
                return &p;
            }
    }
    return nullptr;
}

// Leaves the current library, the class-data offset and the live instances alone. InstanceData
// gives null for such an instance until its class is registered again.
void ClearRegistry() {
    RegistryState &r = registry();
    r.registrations.clear();
    r.libraries.clear();
    r.classes.clear();
    r.classRecords.clear();
    r.globals.clear();
    r.globalRecords.clear();
    r.kept.clear();
}

// Class data follows the host's own part of the instance, at the offset this
// host entered; the instance is zero-filled, so h and v start as 0.0.
void *NewInstance(const std::string &className) {
    const ClassRecord *c = FindClass(className, false);
    if (!c) return nullptr;
    // With offset 24 and 16 bytes of class data the instance takes 40 bytes.
    size_t size = static_cast<size_t>(c->dataOffset) + static_cast<size_t>(c->dataSize);
    void *instance = HostAllocate(size ? size : 1);
    if (!instance) return nullptr;
    EnterObject(instance, Kind::Instance, &DestroyInstance);
    instanceClasses()[instance] = className;
    return instance;
}

// Null for an address that is not a live instance, or when its class is no longer registered.
void *InstanceData(const void *instance) {
    auto it = instanceClasses().find(instance);
    if (it == instanceClasses().end()) return nullptr;
    const ClassRecord *c = FindClass(it->second, false);
    if (!c) return nullptr;
    return static_cast<unsigned char *>(const_cast<void *>(instance)) + c->dataOffset;
}

// Runs from BuildTable, at the first lookup of a service.
void AddRegistryServices() {
    AddServiceFn("RegisterPluginVersion", &RegisterVersionService);
    AddServiceFn("PluginRegisterMethod", &RegisterMethodService);
    AddServiceFn("PluginRegisterClass", &RegisterClassService);
    AddServiceFn("PluginRegisterClassExtension", &RegisterExtensionService);
}

}  // namespace rbhost
