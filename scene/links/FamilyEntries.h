#pragma once
#include <cstddef>
#include <typeinfo>

#include "components/ComponentInstance.h"
#include "components/EntryTable.h"
#include "components/ParamComponentInstance.h"
#include "foundation/failure/Failure.h"

// What the entry tables of the link and behaviour families share: their own entries are
// bound by name after the code-component entries and released before them, and a call
// goes to a C entry only when the extension registered it.

template <typename Table>
struct NamedEntry {
    KVEntry Table::*field;
    const char* name;
};

template <typename Table, size_t N>
void BindNamedEntries(Table& table, const NamedEntry<Table> (&entries)[N]) {
    for (const NamedEntry<Table>& entry : entries) table.*entry.field = table.FindEntry(entry.name);
}

template <typename Table, size_t N>
void UnbindNamedEntries(Table& table, const NamedEntry<Table> (&entries)[N]) {
    for (const NamedEntry<Table>& entry : entries) {
        table.ReleaseEntry(table.*entry.field);
        table.*entry.field = MissingEntryStub;
    }
}

// The instance's C entry of the field as a Proc, or null when the instance has another
// table or the extension left the entry unbound.
template <typename Proc, typename Table>
Proc BoundEntry(const TComponentInstance* instance, KVEntry Table::*field) {
    TExternComponentEntries* entries = instance->GetEntries();
    // The family's own table is the common case, and much cheaper to recognise than to cast
    // to: renderers call some entries millions of times.
    auto* table = entries != nullptr && typeid(*entries) == typeid(Table)
                      ? static_cast<Table*>(entries)
                      : dynamic_cast<Table*>(entries);
    if (table == nullptr || !IsBoundEntry(table->*field)) return nullptr;
    return reinterpret_cast<Proc>(table->*field);
}

// The instance's COM object's table as the family's, or null for a C instance.
template <typename Vtbl>
const Vtbl* FamilySlots(const TComponentInstance* instance) {
    KVComponentObject* object = instance->GetCOMObject();
    return object != nullptr ? reinterpret_cast<const Vtbl*>(object->lpVtbl) : nullptr;
}

// A new instance of the kind with the source's component, data and values (CopyFrom with
// the mode); a failure on the way frees it and passes on.
template <typename Kind>
Kind* CloneComponentAs(TAnimParamComponent* source, int32_t mode) {
    auto* copy = new Kind;
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { TAnimParamComponent::CopyFrom(source, mode, copy); })) {
        delete copy;
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    return copy;
}
