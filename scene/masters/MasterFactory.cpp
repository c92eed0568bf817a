/*
 * Keeps one maker per kind code and turns a kind code into a new master. The table is fetched from
 * the scene model's context on every call, so each lookup sees the latest registration. Creation
 * tries the registered maker first and then the fallback.
 */
#include "scene/masters/MasterFactory.h"

#include <algorithm>
#include <optional>

#include "foundation/failure/Failure.h"
#include "scene/SceneModelContext.h"

namespace {

MasterFactoryTable& Table() {
    return GetSceneModelContext().masterFactory;
}

auto FindKind(uint32_t kind) {
    auto& makers = Table().makers;
    return std::find_if(makers.begin(), makers.end(),
                        [kind](const auto& entry) { return entry.first == kind; });
}

// A kind registered with a null maker gives null here, not the fallback, because its entry is
// still found.
MasterMaker MakerOf(uint32_t kind) {
    auto found = FindKind(kind);
    return found != Table().makers.end() ? found->second : Table().fallback;
}

}  // namespace

void RegisterMasterKind(uint32_t kind, MasterMaker make) {
    auto found = FindKind(kind);
    if (found != Table().makers.end())
        found->second = make;
    else
        Table().makers.emplace_back(kind, make);
}

void UnregisterMasterKind(uint32_t kind) {
    auto found = FindKind(kind);
    // The kind then goes to the fallback; a kind that was not registered changes nothing.
    if (found != Table().makers.end()) Table().makers.erase(found);
}

void SetMasterFallback(MasterMaker make) {
    Table().fallback = make;
}

TInstanciableBase* CreateMasterByKind(uint32_t kind) {
    MasterMaker make = MakerOf(kind);
    if (make == nullptr) return nullptr;
    TInstanciableBase* master = nullptr;
    // The failure is caught so that its code can be tested. Out of memory ends as null, which the
    // caller cannot tell from a kind without a maker.
    std::optional<CaughtFailure> failure = CatchFailure([&] { master = make(kind); });
    if (!failure) return master;
    if (failure->code != kFailOutOfMemory) RaiseFailure(failure->code, failure->message);
    return nullptr;
}
