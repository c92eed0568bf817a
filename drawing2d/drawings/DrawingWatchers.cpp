#include "drawing2d/drawings/DrawingWatchers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct WatcherRecord {
    TDrawing* drawing;
    void* owner;
    DrawingWatcherCallback callback;
    uint64_t serial;  // tells a record from a later one of the same pair
};

uint64_t gNextSerial = 0;

// Made on first use and used only from the program's thread.
std::vector<WatcherRecord>* gWatchers = nullptr;

std::vector<WatcherRecord>& Watchers() {
    if (gWatchers == nullptr) gWatchers = new std::vector<WatcherRecord>;
    return *gWatchers;
}

}  // namespace

void RegisterDrawingWatcher(TDrawing* drawing, void* owner, DrawingWatcherCallback callback) {
    UnregisterDrawingWatcher(drawing, owner);
    Watchers().push_back({drawing, owner, callback, ++gNextSerial});
}

void UnregisterDrawingWatcher(TDrawing* drawing, void* owner) {
    if (gWatchers == nullptr) return;
    for (auto it = gWatchers->begin(); it != gWatchers->end(); ++it) {
        if (it->drawing != drawing || it->owner != owner) continue;
        gWatchers->erase(it);
        return;
    }
}

void NotifyDrawingWatchers(TDrawing* drawing) {
    if (gWatchers == nullptr) return;
    std::vector<WatcherRecord>& watchers = *gWatchers;
    // The drawing's records as the walk starts, latest first; each is called only while
    // it is still registered.
    std::vector<WatcherRecord> due;
    for (auto it = watchers.rbegin(); it != watchers.rend(); ++it)
        if (it->drawing == drawing) due.push_back(*it);
    for (const WatcherRecord& record : due) {
        auto it = std::find_if(watchers.begin(), watchers.end(),
                               [&](const WatcherRecord& r) { return r.serial == record.serial; });
        if (it == watchers.end()) continue;
        watchers.erase(it);
        record.callback(drawing, record.owner);
    }
    std::erase_if(watchers, [&](const WatcherRecord& r) { return r.drawing == drawing; });
}
