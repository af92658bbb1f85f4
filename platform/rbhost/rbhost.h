// The stand-in host: the services a plug-in resolves by name, the objects it
// hands out (counted, so tests can tell what was left behind), the registry
// that reads definition records, and the loader. One per process, as the
// services are plain functions without context.
//
// It keeps its own definitions of the host's records and objects and never
// includes the plug-ins' binding.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rbhost {

// The resolver handed to REALPluginMain.
extern "C" void *Resolve(const char *serviceName);
// How often each service was looked up through it since the last clear
// (not cleared by a reset, so that a test can count over a library's load).
const std::map<std::string, int> &Lookups();
void ClearLookups();

// --- services -------------------------------------------------------------

// A withheld service resolves to null.
void Withhold(const std::string &service);
void RestoreAllServices();
bool Knows(const std::string &service);

// Makes the n-th call (1-based, counted from now) of a service that creates
// something fail as the host's own would, by giving nil. 0 clears.
void FailCall(const std::string &service, int n);
// Counts calls of a service since the last reset, for failure-path sweeps.
int CallsOf(const std::string &service);

// --- the call log ---------------------------------------------------------

struct Call {
    std::string service;
    const void *object;  // the object the call was about, or null
    std::string detail;  // the other key arguments, as text
};

const std::vector<Call> &CallLog();
void ClearCallLog();
// Calls are logged unless this is turned off (it clears the log); counts
// and planned failures work either way. On until then and after a reset.
void RecordCalls(bool on);
std::vector<std::string> ServicesCalled();  // the log's service names in order

// --- objects --------------------------------------------------------------

enum class Kind { String, Picture, MemoryBlock, Movie, MoviePlayer, FolderItem, Instance };
const char *KindName(Kind kind);

int LiveCount(Kind kind);
bool IsLiveObject(const void *object, Kind kind);
// Drops one reference, as REALUnlockObject does. Unknown objects are logged
// as a misuse, which the leak checks report.
void Release(const void *object);
// Problems the host saw: a release of something it never gave, unbalanced
// locks and the like. Tests expect it empty.
const std::vector<std::string> &Misuses();
// What a library asked of the host that there was no memory for since the
// last call (such as "a String of 268435456 bytes"), or ""; it clears it.
// The library saw the service fail as the contract says; the run must not
// go on as if nothing had happened.
std::string TakeShortfall();

// What a test compares before and after a call: every kind of live object
// and every lock the host keeps.
struct Snapshot {
    std::map<std::string, long> counts;
    bool operator==(const Snapshot &other) const { return Difference(other).empty(); }
    std::string Difference(const Snapshot &later) const;
};
Snapshot TakeSnapshot();
// Extra counters that other parts of the stand-in contribute to a snapshot
// (pictures' description locks, global memory, GDI objects, ...).
using SnapshotContributor = void (*)(Snapshot &);
void AddSnapshotContributor(SnapshotContributor contributor);

// Strings. The reference has the contract's layout: word 1 a buffer whose
// byte 1 starts the text, word 3 the length; the text ends against a page
// with no access. Null for more bytes than the 32-bit length counts, or when
// there is no memory for them.
void *NewString(const std::string &bytes);
// The same with one readable byte after the text (the page with no access
// after that), for a test that shows a read past the text in its result.
void *NewStringFollowedBy(const std::string &bytes, unsigned char next);
std::string StringBytes(const void *string);
int StringLockCount(const void *string);

// --- the registry ---------------------------------------------------------

struct Parameter {
    std::string name;
    std::string type;
};

struct Declaration {
    bool valid = false;
    std::string name;
    std::vector<Parameter> parameters;
    std::string result;  // empty: none
};
Declaration ParseDeclaration(const std::string &text);

struct Method {
    std::string declaration;
    Declaration parsed;
    void *routine = nullptr;
};

struct Property {
    std::string name;
    std::string type;
    void *getter = nullptr;
    void *setter = nullptr;  // null: read-only
};

struct ClassRecord {
    bool extension = false;  // true: members added to a host class
    std::string name;
    int32_t dataSize = 0;
    int32_t dataOffset = 0;  // the offset this host entered
    std::vector<Property> properties;
    std::vector<Method> methods;
    std::string library;
};

struct Registration {
    std::string service;  // "PluginRegisterMethod", ...
    std::string name;     // the method's declaration or the class's name
    std::string library;
};

struct Library {
    std::string name;
    int32_t version = -1;  // -1: none registered
};

// The class-data offset entered into each registered ClassDefinition
// (nonzero by default).
void SetClassDataOffset(int32_t offset);
int32_t ClassDataOffset();

const std::vector<Registration> &Registrations();
const std::vector<Library> &Libraries();
const std::vector<ClassRecord> &Classes();
const std::vector<Method> &GlobalMethods();
const ClassRecord *FindClass(const std::string &name, bool extension);
// Finds a routine by its declaration, letter for letter.
void *FindGlobal(const std::string &declaration);
void *FindMember(const std::string &className, const std::string &declaration);
const Property *FindProperty(const std::string &className, const std::string &property);
// Forgets every registration (before a library is loaded again).
void ClearRegistry();

// Instances of plug-in classes: class data at the instance + the offset.
void *NewInstance(const std::string &className);
void *InstanceData(const void *instance);

// --- loading --------------------------------------------------------------

struct LoadedLibrary {
    void *module = nullptr;  // the platform's module handle
    std::string name;
    std::string problem;     // why it did not load, in words
    bool ok() const { return module != nullptr; }
};

// The folder of the running program, with a trailing separator: where the
// built libraries and the stand-in QuickTime lie beside tests and tools.
std::string ProgramFolder();

// Loads a built library and calls its REALPluginMain with Resolve. A module
// that the system will not load gives the system's own message; one without
// REALPluginMain is not a plug-in.
LoadedLibrary LoadPlugin(const std::string &path);
void UnloadPlugin(LoadedLibrary &library);

// Resets logs, failures and withheld services (not live objects), and logs
// calls again.
void ResetForTest();

}  // namespace rbhost

#include "platform/rbhost/rbhost_pictures.h"
#include "platform/rbhost/rbhost_movies.h"
