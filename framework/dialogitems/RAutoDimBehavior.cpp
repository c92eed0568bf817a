/*
 * Turns a radio's choice into dimming of other views. SetOwner loads the dependency entries,
 * HandleEvent waits for a hilite-on hit and takes the identifier of its source, and ApplyChoice
 * looks up the dependents beneath the owner.
 */
#include "framework/dialogitems/RAutoDimBehavior.h"

#include <memory>

#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "framework/controls/RControl.h"
#include "framework/views/RView.h"

namespace {

constexpr size_t kEntrySize = 12;

// Assembles the value byte by byte, so the host's byte order does not matter: 00 00 01 02 gives
// 258.
uint32_t ReadBigEndian32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

}  // namespace

void ReadDependencyList(std::span<const uint8_t> bytes, ElementArray* entries) {
    entries->Clear();
    // With 30 bytes, records start at 0 and 12; the one at 24 would end at 36, so the loop stops.
    for (size_t at = 0; at + kEntrySize <= bytes.size(); at += kEntrySize) {
        const DependencyEntry entry = {ReadBigEndian32(&bytes[at]), ReadBigEndian32(&bytes[at + 4]),
                                       static_cast<int32_t>(ReadBigEndian32(&bytes[at + 8]))};
        entries->InsertAt(entries->Count() + 1, &entry);
    }
}

void RAutoDimBehavior::SetOwner(REventHandler* owner) {
    RBehavior::SetOwner(owner);
    // Cleared before the early returns, so losing the owner or finding no resource leaves no
    // entries from the previous one.
    entries_.Clear();
    if (owner == nullptr) return;
    // The resource number is signed: an identifier ending in FFFF asks for resource -1.
    const auto id = static_cast<int16_t>(GetIdentifier() & 0xFFFF);
    std::unique_ptr<RResourceHandle> resource(GetResource(kResourceType, id));
    if (resource == nullptr || resource->data == nullptr || resource->size <= 0) return;
    ReadDependencyList({resource->data, static_cast<size_t>(resource->size)}, &entries_);
}

void* RAutoDimBehavior::HandleEvent(int32_t number, RObject* source, void* data) {
    void* result = RBehavior::HandleEvent(number, source, data);
    if (number != kHiliteOnHitEvent) return result;
    if (auto* radio = dynamic_cast<RView*>(source)) ApplyChoice(radio->GetViewIdentifier());
    return result;
}

void RAutoDimBehavior::ApplyChoice(uint32_t radio) {
    auto* owner = dynamic_cast<RView*>(GetOwner());
    if (owner == nullptr) return;
    for (int32_t i = 1; i <= entries_.Count(); ++i) {
        const auto* entry = static_cast<const DependencyEntry*>(entries_.At(i));
        // The scan carries on after a match because one radio may control several views. If two
        // entries name the same dependent, the later one decides.
        if (entry->controller != radio) continue;
        if (RView* dependent = owner->FindSubview(entry->dependent))
            dependent->SetDimmed(entry->mode == kDimMode, true, true);
    }
}
