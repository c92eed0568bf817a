/*
 * Collects the files picked in a dialog into a list of items. AddFile tests the path against the
 * given and the chosen list, makes a file specification, lets the maker wrap it in an item and
 * appends that item to the chosen list. A file has one owner at a time: AddFile until the maker
 * answers with an item, then the item, whose destructor deletes it. List indexes count from 1.
 */
#include "foundation/files/FileSelection.h"

#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/strings/CharCase.h"

namespace {

bool ListContainsPath(const PointerList* list, const char* path) {
    if (list == nullptr) return false;
    for (int32_t i = 1; i <= list->Count(); ++i)
        if (static_cast<RNamedFileItem*>(list->At(i))->MatchesPath(path)) return true;
    return false;
}

void DeleteItem(void* item) {
    delete static_cast<RNamedFileItem*>(item);
}

}  // namespace

RNamedFileItem::RNamedFileItem(const char* name, RFileSpec* file) : name_(name), file_(file) {}

RNamedFileItem::~RNamedFileItem() {
    delete file_;
}

bool RNamedFileItem::MatchesPath(const char* path) const {
    if (file_ == nullptr) return false;
    RString255 own;
    file_->GetPath(own);
    const char* mine = own.GetBuffer();
    for (; *mine != '\0' && *path != '\0'; ++mine, ++path)
        if (UpperCaseByte(static_cast<uint8_t>(*mine)) !=
            UpperCaseByte(static_cast<uint8_t>(*path)))
            return false;
    // The loop ends when either text does, so this holds only if both ended together: "AB" against
    // "ABC" compares NUL with 'C' and fails.
    return *mine == *path;
}

RFileSelection::RFileSelection(PointerList* givenList, void* userData, ItemMaker maker,
                               bool useGivenList)
    : given_(givenList),
      chosen_(givenList != nullptr && useGivenList ? givenList : new PointerList),
      userData_(userData),
      maker_(maker) {}

RFileSelection::~RFileSelection() {
    // Equal pointers mean the caller's list is in use, and it must outlive this object.
    if (chosen_ != given_) delete chosen_;
}

void RFileSelection::DeleteAllItems() {
    chosen_->DisposeAll(DeleteItem);
}

bool RFileSelection::RemoveItemAt(int32_t index) {
    if (index < 1 || index > chosen_->Count()) return false;
    chosen_->DisposeAt(DeleteItem, index);
    return true;
}

bool RFileSelection::RemoveMatching(const char* path) {
    // Only the first match goes, so a path added twice needs two calls.
    for (int32_t i = 1; i <= chosen_->Count(); ++i)
        if (static_cast<RNamedFileItem*>(chosen_->At(i))->MatchesPath(path)) return RemoveItemAt(i);
    return false;
}

bool RFileSelection::ContainsPath(const char* path) const {
    return ListContainsPath(given_, path) || ListContainsPath(chosen_, path);
}

RNamedFileItem* RFileSelection::AddFile(const char* path) {
    if (allowDuplicates_ == 0 && ContainsPath(path)) return nullptr;
    RFileSpec* file = NewFileSpec();
    if (file == nullptr) return nullptr;
    RNamedFileItem* item = nullptr;
    const FileHooks& hooks = GetFoundationHooks().files;
    // Both SetPath and the maker may raise. The item is then still null, so the file is deleted
    // here and nothing reaches the list.
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            file->SetPath(path, false);
            bool plainChoice = !hooks.isOptionKeyDown();
            item = maker_ != nullptr ? maker_(file, plainChoice, userData_) : nullptr;
        })) {
        delete file;
        hooks.reportSelectionFailure(failure->code, failure->message);
        return nullptr;
    }
    if (item == nullptr) {
        delete file;
        return nullptr;
    }
    chosen_->Append(item);
    return item;
}
