// The resolver, the service table, withheld services, planned failures and
// the call log.
#include <map>
#include <set>
#include <sstream>

#include "platform/rbhost/internal.h"

namespace rbhost {

namespace {

// Hands out service addresses by name and keeps the per-service bookkeeping of a test. The first
// Resolve or Knows fills the table from the other parts of the host. A service then calls LogCall,
// which counts the call, and after it CallFails, which compares that count with the planned
// failure; the other order would be off by one. The state is shared by the whole process, and
// ResetForTest clears it except for the table and the lookups.
struct State {
    std::map<std::string, void *> table;
    std::set<std::string> withheld;
    std::map<std::string, int> failAt;  // service -> the call number that fails
    std::map<std::string, int> calls;
    std::map<std::string, int> lookups;  // through the resolver, withheld ones too
    std::vector<Call> log;
    bool recording = true;
    bool built = false;
};

State &state() {
    static State s;
    return s;
}

void BuildTable() {
    State &s = state();
    if (s.built) return;
    // Set first, so a lookup made while the services are being added would not start over.
    s.built = true;
    AddRegistryServices();
    AddStringServices();
    AddObjectServices();
    AddPictureServices();
    AddMemoryBlockServices();
    AddMovieServices();
}

}  // namespace

void AddService(const char *name, void *address) { state().table[name] = address; }

extern "C" void *Resolve(const char *serviceName) {
    if (!serviceName) return nullptr;
    BuildTable();
    State &s = state();
    // Counted before the checks, so unknown names appear in the lookups too.
    s.lookups[serviceName]++;
    if (s.withheld.count(serviceName)) return nullptr;
    auto it = s.table.find(serviceName);
    return it == s.table.end() ? nullptr : it->second;
}

const std::map<std::string, int> &Lookups() { return state().lookups; }
void ClearLookups() { state().lookups.clear(); }

// A withheld service is still known, since withholding leaves the table as it is.
bool Knows(const std::string &service) {
    BuildTable();
    return state().table.count(service) != 0;
}

void Withhold(const std::string &service) { state().withheld.insert(service); }
void RestoreAllServices() { state().withheld.clear(); }

void FailCall(const std::string &service, int n) {
    State &s = state();
    if (n <= 0) {
        s.failAt.erase(service);
        return;
    }
    // Stored as an absolute call number: after 3 calls, n = 2 makes call 5 fail. A new plan
    // replaces the old one.
    s.failAt[service] = s.calls[service] + n;
}

int CallsOf(const std::string &service) {
    auto it = state().calls.find(service);
    return it == state().calls.end() ? 0 : it->second;
}

void LogCall(const char *service, const void *object, const std::string &detail) {
    State &s = state();
    s.calls[service]++;
    if (s.recording) s.log.push_back({service, object, detail});
}

bool CallFails(const char *service) {
    State &s = state();
    auto it = s.failAt.find(service);
    if (it == s.failAt.end() || s.calls[service] != it->second) return false;
    // The plan is used up, so the calls after it succeed again.
    s.failAt.erase(it);
    return true;
}

const std::vector<Call> &CallLog() { return state().log; }
void ClearCallLog() { state().log.clear(); }

void RecordCalls(bool on) {
    State &s = state();
    s.recording = on;
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    if (!on) std::vector<Call>().swap(s.log);
}

std::vector<std::string> ServicesCalled() {
    std::vector<std::string> names;
    for (const Call &call : state().log) names.push_back(call.service);
    return names;
}

void ResetForTest() {
    State &s = state();
    s.withheld.clear();
    s.failAt.clear();
    // Cleared together with failAt, whose numbers mean nothing once counting restarts at 0.
    s.calls.clear();
    s.log.clear();
    s.recording = true;
    ClearMisuses();
}

std::string Hex(const void *p) {
    std::ostringstream out;
    out << p;
    return out.str();
}

}  // namespace rbhost
