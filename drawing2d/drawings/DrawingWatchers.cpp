#include "drawing2d/drawings/DrawingWatchers.h"

#include <algorithm>
#include <vector>

namespace {

struct WatcherRecord {
    TDrawing* drawing;
    void* owner;
    DrawingWatcherCallback callback;
};

// Made on first use and used only from the program's thread.
std::vector<WatcherRecord>* gWatchers = nullptr;

std::vector<WatcherRecord>& Watchers() {
    if (gWatchers == nullptr) gWatchers = new std::vector<WatcherRecord>;
    return *gWatchers;
}

}  // namespace

void RegisterDrawingWatcher(TDrawing* drawing, void* owner, DrawingWatcherCallback callback) {
    UnregisterDrawingWatcher(drawing, owner);
    Watchers().push_back({drawing, owner, callback});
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
        auto it = std::find_if(watchers.begin(), watchers.end(), [&](const WatcherRecord& r) {
            return r.drawing == drawing && r.owner == record.owner;
        });
        if (it == watchers.end()) continue;
        const DrawingWatcherCallback callback = it->callback;
        watchers.erase(it);
        callback(drawing, record.owner);
    }
    std::erase_if(watchers, [&](const WatcherRecord& r) { return r.drawing == drawing; });
}
