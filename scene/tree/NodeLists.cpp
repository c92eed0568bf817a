/*
 * Keeps source and copy pairs for cloning and empties a list of masters; lookup is a linear scan,
 * and list positions count from 1.
 */
#include "scene/tree/NodeLists.h"

CloneMap::CloneMap() : entries_(sizeof(Entry)) {}

void* CloneMap::Find(const void* source) const {
    for (int32_t i = 1; i <= entries_.Count(); ++i) {
        const auto* entry = static_cast<const Entry*>(entries_.At(i));
        if (entry->source == source) return entry->copy;
    }
    return nullptr;
}

void CloneMap::Add(void* source, void* copy) {
    const Entry entry{source, copy};
    // Count is also the last position, so one past it appends.
    entries_.InsertAt(entries_.Count() + 1, &entry);
}

void MasterList::Flush() {
    if (function_ == nullptr) return Clear();
    DisposeAll(function_);
}
