/*
 * Runs a single selector outside the format sessions, with scopes ordered so that the block goes
 * first, the library next and the result is judged last.
 */
#include "images/plugins/PlugInAbout.h"

#include <memory>

#include "foundation/failure/Failure.h"
#include "images/plugins/PlugInCalls.h"
#include "images/plugins/PlugInScan.h"

namespace {

constexpr int16_t kAboutSelector = 0;

struct UnloadOnExit {
    void* library;
    ~UnloadOnExit() { UnloadPlugIn(library); }
};

}  // namespace

void ShowPlugInAbout(const PlugInRecord& record) {
    void* library = nullptr;
    PlugInEntryProc entry = nullptr;
    LoadPlugInEntry(record, library, entry);
    // Stands before the entry check so that a library without an entry is unloaded as well.
    const UnloadOnExit unload{library};
    if (entry == nullptr) RaiseFailure(kFailOutOfMemory, 0);
    int16_t result = 0;
    {
        // Freed before the library goes, whatever the call does.
        const std::unique_ptr<PlugInAboutBlock> block = NewPlugInAboutBlock();
        PlugInData data = 0;
        PlugInCall call(nullptr, nullptr);
        call.Call(entry, kAboutSelector, block.get(), &data, &result);
    }
    FailIfError(result);
}
