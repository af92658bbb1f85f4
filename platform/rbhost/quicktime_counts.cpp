/*
 * Finds a loaded module's control table through an exported entry and copies its figures into host
 * snapshots. CountQuickTimeObjects stores the table and registers the contributor that
 * TakeSnapshot then calls. One table is counted at a time, and a later call replaces it.
 */
#include "platform/rbhost/quicktime_counts.h"

#include <string>

#include "platform/rbhost/rbhost.h"
#include "platform/win32/win32.h"

namespace rbhost {

namespace {

const QTStandInControl *counted = nullptr;

void ContributeQuickTime(Snapshot &snapshot) {
    // Storing null turns the counting off, although the contributor stays registered.
    if (!counted) return;
    snapshot.counts["QuickTime movies"] = counted->LiveCount(kQTStandInMovies);
    snapshot.counts["QuickTime controllers"] = counted->LiveCount(kQTStandInControllers);
    snapshot.counts["QuickTime pictures"] = counted->LiveCount(kQTStandInPictures);
    int32_t misuses = counted->MisuseCount();
    snapshot.counts["QuickTime misuses"] = misuses;
    // The newest misuse becomes a key of its own, so that Difference prints its text; with 3
    // misuses it is index 2.
    if (misuses > 0) snapshot.counts[std::string("QuickTime misuse: ") + counted->Misuse(misuses - 1)] = 1;
}

}  // namespace

const QTStandInControl *QuickTimeControlOf(void *module) {
    FARPROC entry = module ? GetProcAddress(static_cast<HMODULE>(module), QT_STANDIN_CONTROL_ENTRY) : nullptr;
    if (!entry) return nullptr;
    const QTStandInControl *control = reinterpret_cast<QTStandInControlEntry>(reinterpret_cast<void *>(entry))();
    // A table of another version is refused, as its layout may differ.
    return control && control->version == QT_STANDIN_CONTROL_VERSION ? control : nullptr;
}

void CountQuickTimeObjects(const QTStandInControl *control) {
    counted = control;
    AddSnapshotContributor(&ContributeQuickTime);
}

}  // namespace rbhost
