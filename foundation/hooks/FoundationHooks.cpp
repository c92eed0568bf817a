/*
 * Builds the table of function pointers through which the Foundation calls upward, with defaults
 * that let it run without the layers above. GetFoundationHooks keeps one shared table, which
 * callers change by assigning fields, and ResetFoundationHooks overwrites it with a freshly built
 * set. Many queries without a provider answer null, zero, false or empty text, and many requests
 * do nothing. Some defaults do real work, among them the alert on standard error, the resource
 * readers and the clocks.
 */
#include "foundation/hooks/FoundationHooks.h"

#include <chrono>
#include <cstdio>

#include "foundation/events/MouseTracking.h"
#include "foundation/events/RFailureAlertCommand.h"
#include "foundation/failure/FailureAlert.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/memory/SystemBlocks.h"
#include "foundation/menus/RCommandMenuBar.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/threads/CoThreads.h"
#include "foundation/timers/Ticks.h"

namespace {

int16_t WriteAlertToStandardError(int16_t alertID, std::string_view text0, std::string_view text1,
                                  std::string_view text2, bool) {
    // A string_view need not end in a zero byte, so each text is printed by its explicit length,
    // which %.*s takes as an int.
    std::fprintf(stderr, "Alert %d: %.*s | %.*s | %.*s\n", alertID, static_cast<int>(text0.size()),
                 text0.data(), static_cast<int>(text1.size()), text1.data(),
                 static_cast<int>(text2.size()), text2.data());
    return 1;
}

std::string ListItemFromResources(int16_t listID, int16_t index) {
    RString255 text;
    ReadResourceString(text, listID, index);
    return std::string(text.GetBuffer(), static_cast<size_t>(text.GetByteLength()));
}

// When this answers false, data is left untouched; when it answers true, the old contents have
// been replaced.
bool ErrorTableFromResources(int16_t resourceID, std::vector<uint8_t>* data) {
    RResourceHandle* table = GetResource(kErrorTableType, resourceID);
    if (table == nullptr) return false;
    data->assign(table->data, table->data + table->size);
    // The bytes have to be copied out before this point, since the handle may be gone afterwards.
    // One that its file keeps must not be deleted here.
    if (!table->IsKeptByFile()) delete table;
    return true;
}

uint32_t SteadyClockTick() {
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed);
    // The shift drops the remainder, so 1000 ms reads as tick 62. The 32-bit result wraps after
    // about 795 days and the clock's starting point is unspecified, so only unsigned differences
    // between ticks are meaningful.
    return static_cast<uint32_t>(static_cast<uint64_t>(milliseconds.count()) >> 4);
}

}  // namespace

FoundationHooks DefaultFoundationHooks() {
    FoundationHooks hooks{};
    // The initialisers are positional: entries must follow the order of the struct's fields, and
    // swapping two of the same signature would still compile. The lambdas capture nothing, which
    // lets them convert to plain function pointers. The beep looks up the alert hook at each call,
    // so replacing alerts.beep changes this one too.
    hooks.application = {
        [] { return static_cast<RCommandContext*>(nullptr); },
        [] { return static_cast<REventHandler*>(nullptr); },
        [](REventHandler*) {},
        [](REventHandler*) {},
        [](REvent*) {},
        [](int32_t) {},
        [](bool, int32_t) {},
        [](int16_t, int32_t) {},
        [] { return true; },
        TrackMouseActionLoop,
        [] { return false; },
        [] { return static_cast<RWindow*>(nullptr); },
        [](int16_t) { GetFoundationHooks().alerts.beep(); },
    };
    hooks.input = {
        [] { return uint32_t{0}; },
        [](ShortPoint* screenPoint) { *screenPoint = {}; },
        [] { return false; },
        [] { return uint16_t{0xFFFF}; },
        [] { return static_cast<RGDPort*>(nullptr); },
        YieldCurrentCoThread,
    };
    hooks.alerts = {
        WriteAlertToStandardError, [](uint16_t) { return std::string(); },
        ListItemFromResources,     ErrorTableFromResources,
        SteadyClockTick,           [] { std::fputc('\a', stderr); },
    };
    hooks.menus = {
        [](bool main) -> RMenuBar* { return new RCommandMenuBar(main); },
        [] {},
        [](RMenuBar&, RNativeWindow*, int16_t, int16_t) { return int32_t{0}; },
        [] { return false; },
        [](int16_t*, int16_t*) {},
        [](int16_t, uint32_t) { return int32_t{0}; },
    };
    // Both lookups answer null, so the hooks that add, release and refocus have no reference to
    // act on.
    hooks.threads = {
        [](RViewInterface*) { return static_cast<FocusRef*>(nullptr); },
        [] { return static_cast<FocusRef*>(nullptr); },
        [](FocusRef*) {},
        [](FocusRef*) {},
        [](FocusRef*) {},
        [] {},
        PostFailureAlertCommand,
    };
    hooks.files = {
        [] { return static_cast<RFileSpec*>(nullptr); },
        [](const char*, uint32_t) { return static_cast<RFolderIterator*>(nullptr); },
        ShowFailureAlert,
        [] { return false; },
        [](const RFileSpec& file, std::string* path) {
            RString1023 text;
            file.GetPath(text);
            *path = text.GetBuffer();
            // The path has been written even when the answer is false; it is then empty.
            return !path->empty();
        },
    };
    hooks.clock = {MonotonicTicks};
    hooks.text = {ReadDefaultProfile, WesternSystem};
    hooks.textStyles = {[](const UITextStyle&) { return int16_t{0}; }};
    hooks.scene = {[](void*) {}};
    hooks.clipboard = {
        [] { return static_cast<RPlatformClipboard*>(nullptr); },
        [] { return static_cast<RClipboardWindow*>(nullptr); },
        [] { return static_cast<RClipboardItem*>(nullptr); },
        [](int32_t) {},
    };
    hooks.shell = {
        [] {},
        [] { return std::string(); },
        [](bool, bool) {},
        [](bool) {},
        [] {},
        [](int16_t, int16_t) {},
        [](bool) {},
        [](RFileSpec*) { return int32_t{0}; },
        [](int32_t, std::vector<RFileSpec*>& files, uint32_t) {
            // The hook takes the files over, so with nobody to open them they are deleted, and the
            // list is cleared to leave the caller no dangling pointers.
            for (RFileSpec* file : files) delete file;
            files.clear();
        },
        [](int16_t, int16_t) {},
        [](void*, uint32_t, uintptr_t, intptr_t) {},
        [] {},
        [] {},
    };
    hooks.globalBlocks = {PlatformAllocateBlock, PlatformFree, PlatformBlockSize};
    return hooks;
}

FoundationHooks& GetFoundationHooks() {
    // Made on first use: hooks are read during the static initialisation of other units.
    static FoundationHooks hooks = DefaultFoundationHooks();
    return hooks;
}

void ResetFoundationHooks() {
    // This assigns into the same object, so references obtained earlier stay valid, while a
    // function pointer copied out of it keeps its old target.
    GetFoundationHooks() = DefaultFoundationHooks();
}
