/*
 * Lets an extension restart and step through a host iterator, and enters both functions in the
 * host's list. BuildHostEntryTable must run before AddIteratorHostEntries, which adds to the table
 * it makes.
 */
#include "components/IteratorHostEntries.h"

#include "components/EntryTable.h"
#include "components/HostEntries.h"
#include "foundation/failure/ExtensionBoundary.h"

extern "C" void ZTXIteratorReset(RIterator* iterator) {
    RunHostEntry([&] {
        if (iterator != nullptr) iterator->Reset();
    });
}

extern "C" void* ZTXIteratorNext(RIterator* iterator) {
    void* item = nullptr;
    RunHostEntry([&] {
        if (iterator != nullptr) item = iterator->Next();
    });
    return item;
}

void AddIteratorHostEntries() {
    FailIfError(
        HostEntryTable->AddEntry(reinterpret_cast<KVEntry>(ZTXIteratorReset), "ZTXIteratorReset"));
    FailIfError(
        HostEntryTable->AddEntry(reinterpret_cast<KVEntry>(ZTXIteratorNext), "ZTXIteratorNext"));
}
