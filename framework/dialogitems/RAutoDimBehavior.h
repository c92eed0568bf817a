#pragma once
#include <cstdint>
#include <span>

#include "foundation/containers/ElementArray.h"
#include "foundation/events/RBehavior.h"

// One 'DPND' entry: choosing the radio of the controlling identifier dims (mode 1) or
// undims (any other mode) the view of the dependent identifier.
struct DependencyEntry {
    uint32_t controller;
    uint32_t dependent;
    int32_t mode;
};
static_assert(sizeof(DependencyEntry) == 12);

// The entries of a 'DPND' resource: big-endian 12-byte records, as many as the bytes hold
// whole (a shorter tail is not read).
void ReadDependencyList(std::span<const uint8_t> bytes, ElementArray* entries);

// Dims and undims parts of a dialog as its radio buttons are chosen, following the 'DPND'
// resource numbered by the low 16 bits of the behaviour's identifier, read when the
// behaviour gets its owner. Entries naming views that are not there are skipped.
class RAutoDimBehavior : public RBehavior {
public:
    static constexpr uint32_t kResourceType = 0x44504E44;  // 'DPND'
    static constexpr int32_t kDimMode = 1;

    RAutoDimBehavior() : entries_(sizeof(DependencyEntry)) {}

    void SetOwner(REventHandler* owner) override;
    void* HandleEvent(int32_t number, RObject* source, void* data) override;

    const ElementArray& GetEntries() const { return entries_; }

private:
    void ApplyChoice(uint32_t radio);

    ElementArray entries_;
};
