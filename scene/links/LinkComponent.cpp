/*
 * Runs a link's joint mathematics in its extension, which may be a C module with named entries or
 * a COM object. Each query fills a local with a default, calls the bound C entry or else the COM
 * slot through CallExtension, and converts the local for the caller. The default therefore
 * survives when neither form is present. The entry table binds its names after those of the base
 * class and releases them before.
 */
#include "scene/links/LinkComponent.h"

#include "scene/links/FamilyEntries.h"
#include "scene/links/LinkRecords.h"

namespace {

// In the order they are bound.
constexpr NamedEntry<TLinkEntries> kLinkEntries[] = {
    {&TLinkEntries::getNbrFreedom, "GetNbrFreedom"},
    {&TLinkEntries::getFreedomRange, "GetFreedomRange"},
    {&TLinkEntries::getTransform, "GetTransform"},
    {&TLinkEntries::getDerivative, "GetDerivative"},
    {&TLinkEntries::incrementFreedomValue, "IncrementFreedomValue"},
};

// Sets the transform from the record the extension filled.
void TakeTransform(const KVLinkTransform& record, FixedMatrix3* matrix, FixedVector3* origin) {
    FromLinkColumns(record.columns, matrix);
    *origin = FromLinkVector(record.origin);
}

// The braces zero the whole record, so only the diagonal needs setting and the origin stays at
// zero.
KVLinkTransform IdentityRecord() {
    KVLinkTransform record{};
    record.columns[0].x = record.columns[1].y = record.columns[2].z = kFixedOne;
    return record;
}

}  // namespace

void TLinkEntries::BindEntries() {
    TXCodeEntries::BindEntries();
    BindNamedEntries(*this, kLinkEntries);
}

void TLinkEntries::UnbindEntries() {
    UnbindNamedEntries(*this, kLinkEntries);
    TXCodeEntries::UnbindEntries();
}

TExternComponentEntries* NewLinkEntries(ExtensionModule* module) {
    return new TLinkEntries(module);
}

TComponentInstance* NewLinkComponent() {
    return new TLinkComponent;
}

TAnimParamComponent* TLinkComponent::CloneWithMode(int32_t mode) {
    return CloneComponentAs<TLinkComponent>(this, mode);
}

int16_t TLinkComponent::GetNbrFreedom() {
    int32_t count = 0;
    // A C entry is looked for first and receives the instance's data; a COM slot receives the
    // object itself.
    if (auto get = BoundEntry<LinkGetNbrFreedomProc>(this, &TLinkEntries::getNbrFreedom)) {
        CallExtension(this, [&] { count = get(GetData()); });
    } else if (const KVLinkVtbl* slots = FamilySlots<KVLinkVtbl>(this)) {
        CallExtension(this, [&] { count = slots->GetNbrFreedom(GetCOMObject()); });
    }
    // The count is kept in 32 bits until it is checked. An answer of 40000 gives 0, where the cast
    // alone would turn it into -25536.
    return static_cast<int16_t>(count > 0 && count <= INT16_MAX ? count : 0);
}

void TLinkComponent::GetFreedomRange(int16_t i, FixedNumber* lower, FixedNumber* upper) {
    // If nothing fills them in, the range is 0 to 0, which the solver reads as no room to move
    // either way.
    int32_t low = 0;
    int32_t high = 0;
    if (auto get = BoundEntry<LinkGetFreedomRangeProc>(this, &TLinkEntries::getFreedomRange)) {
        CallExtension(this, [&] { get(GetData(), i, &low, &high); });
    } else if (const KVLinkVtbl* slots = FamilySlots<KVLinkVtbl>(this)) {
        CallExtension(this, [&] { slots->GetFreedomRange(GetCOMObject(), i, &low, &high); });
    }
    *lower = low;
    *upper = high;
}

void TLinkComponent::GetTransform(FixedMatrix3* matrix, FixedVector3* origin) {
    // A C entry takes the columns and the origin as two arguments, a COM slot the whole record;
    // both write into this one local.
    KVLinkTransform record = IdentityRecord();
    if (auto get = BoundEntry<LinkGetTransformProc>(this, &TLinkEntries::getTransform)) {
        CallExtension(this, [&] { get(GetData(), record.columns, &record.origin); });
    } else if (const KVLinkVtbl* slots = FamilySlots<KVLinkVtbl>(this)) {
        CallExtension(this, [&] { slots->GetTransform(GetCOMObject(), &record); });
    }
    TakeTransform(record, matrix, origin);
}

void TLinkComponent::GetDerivative(int16_t i, FixedMatrix3* matrix, FixedVector3* origin) {
    // Starts from zero, not from the identity: a freedom without a derivative must appear to move
    // nothing. Each point's movement is then 0, and the solver takes no step for it.
    KVLinkTransform record{};
    if (auto get = BoundEntry<LinkGetDerivativeProc>(this, &TLinkEntries::getDerivative)) {
        CallExtension(this, [&] { get(GetData(), i, record.columns, &record.origin); });
    } else if (const KVLinkVtbl* slots = FamilySlots<KVLinkVtbl>(this)) {
        CallExtension(this, [&] { slots->GetDerivative(GetCOMObject(), i, &record); });
    }
    TakeTransform(record, matrix, origin);
}

void TLinkComponent::IncrementFreedomValue(int16_t i, FixedNumber delta) {
    // Both kinds of extension take the increment by address, so it needs a raw 32-bit variable
    // that lives through the call.
    const int32_t raw = delta;
    if (auto increment =
            BoundEntry<LinkIncrementFreedomValueProc>(this, &TLinkEntries::incrementFreedomValue)) {
        CallExtension(this, [&] { increment(GetData(), i, &raw); });
    } else if (const KVLinkVtbl* slots = FamilySlots<KVLinkVtbl>(this)) {
        CallExtension(this, [&] { slots->IncrementFreedomValue(GetCOMObject(), i, &raw); });
    }
}
