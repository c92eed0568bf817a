/*
 * Files functions under names and binds them to fields that callers use directly. AddEntry puts
 * each name in a node that owns its memory and in an index that refers to it; FindEntry asks the
 * index alone. Load runs the module before binding, because binding copies the pointers and a
 * later AddEntry does not reach the fields. Subclasses bind after their base and unbind before it.
 */
#include "components/EntryTable.h"

#include <cstring>

#include "components/ComponentCodes.h"
#include "components/ExtensionModule.h"
#include "foundation/failure/ExtensionBoundary.h"
#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"

extern "C" void MissingEntryStub() {
    RunHostEntry([] { RaiseFailure(kFailMissingEntry, 0); });
}

TEntryTable::~TEntryTable() {
    while (head_ != nullptr) {
        EntryNode* next = head_->next;
        // The index still refers to the freed names, but destroying it does not read them.
        FreeMemory(head_);
        head_ = next;
    }
}

int16_t TEntryTable::AddEntry(KVEntry function, const char* name) {
    size_t length = std::strlen(name);
    void* block = nullptr;
    // The failure is turned into a return code instead of passing on to the caller. The extra byte
    // holds the closing NUL.
    if (CatchFailure([&] { block = AllocateMemory(sizeof(EntryNode) + length + 1); }))
        return kFailOutOfMemory;
    auto* node = static_cast<EntryNode*>(block);
    node->next = head_;
    node->function = function;
    std::memcpy(node->name, name, length + 1);
    head_ = node;
    // For a name already present only the function is replaced; the key still refers to the older
    // node's text. That node must therefore stay in the list until the table goes.
    index_.insert_or_assign(std::string_view(node->name, length), function);
    return 0;
}

KVEntry TEntryTable::FindEntry(const char* name) const {
    auto found = index_.find(std::string_view(name));
    // The result is never null: calling an unknown entry raises through the stub.
    return found != index_.end() ? found->second : MissingEntryStub;
}

void TEntryTable::BindEntries() {
    bound_ = 1;
    initialize = Bind("Initialize");
    terminate = Bind("Terminate");
}

void TEntryTable::UnbindEntries() {
    ReleaseEntry(initialize);
    ReleaseEntry(terminate);
    initialize = terminate = MissingEntryStub;
    bound_ = 0;
}

void TEntryTable::Load() {
    if (module_ == nullptr) return;
    module_->LoadC(this);
    BindEntries();
}

void TEntryTable::Unload() {
    if (module_ == nullptr) return;
    // The fields return to the stub before the module is released, so that none keeps pointing
    // into its library.
    UnbindEntries();
    module_->Release();
}

void TExternComponentEntries::BindEntries() {
    TEntryTable::BindEntries();
    externComponentNew = Bind("ExternComponentNew");
    externComponentClone = Bind("ExternComponentClone");
    externComponentDelete = Bind("ExternComponentDelete");
}

void TExternComponentEntries::UnbindEntries() {
    // The loop goes over addresses, so that the fields themselves are reset and not copies of
    // them.
    for (KVEntry* entry : {&externComponentNew, &externComponentClone, &externComponentDelete}) {
        ReleaseEntry(*entry);
        *entry = MissingEntryStub;
    }
    TEntryTable::UnbindEntries();
}

void TXCodeEntries::BindEntries() {
    TExternComponentEntries::BindEntries();
    xCodeGetResID = Bind("XCodeGetResID");
    xCodeGetParamsBuffer = Bind("XCodeGetParamsBuffer");
    xCodeInval = Bind("XCodeInval");
    xCodeHandleEvent = Bind("XCodeHandleEvent");
    xCodeSetTimeBased = Bind("XCodeSetTimeBased");
}

void TXCodeEntries::UnbindEntries() {
    for (KVEntry* entry : {&xCodeGetResID, &xCodeGetParamsBuffer, &xCodeInval, &xCodeHandleEvent,
                           &xCodeSetTimeBased}) {
        ReleaseEntry(*entry);
        *entry = MissingEntryStub;
    }
    // The base's fields come last, the reverse of binding.
    TExternComponentEntries::UnbindEntries();
}
