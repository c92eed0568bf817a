/*
 * Keeps a view's drawers in ascending order of position, each in an entry that pairs the two. The
 * list owns its entries, while a drawer decides in ViewDestroyed whether to delete itself, so
 * removal and release notify a drawer once even if it sits at several positions. ReadFrom fills
 * the list from a stream through Add, which keeps the order, and the iterator walks it by index
 * from 1 in either direction.
 */
#include "framework/drawers/RDrawerList.h"

#include "foundation/failure/Failure.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/streams/RStream.h"
#include "framework/drawers/RDrawer.h"
#include "framework/drawers/SharedDrawers.h"
#include "framework/views/TemplateObjects.h"

namespace {

struct DrawerEntry : RObject {
    int8_t position = 0;
    RDrawer* drawer = nullptr;
};

DrawerEntry* EntryAt(const PointerList& entries, int32_t index) {
    return static_cast<DrawerEntry*>(entries.At(index));
}

// A back reference of a drawer list: 1 to 7 the shared drawers (5 none), beyond them a
// drawer read earlier in the list; -8 for anything else.
RDrawer* ResolveBackReference(int32_t index, ObjectReferenceTable& table) {
    if (index >= 1 && index <= kSharedDrawerCount) return GetSharedDrawer(index);
    // The cast also gives null when the table holds an object of another kind, so both cases fail
    // alike.
    auto* drawer = dynamic_cast<RDrawer*>(table.GetObject(index));
    if (drawer == nullptr) RaiseFailure(kFailBadIndex);
    return drawer;
}

// The drawer of one entry. A new object that is not a drawer belongs to nobody and is
// deleted.
RDrawer* ReadDrawer(RObjectStream& stream, ObjectReferenceTable& table) {
    RStream& bytes = stream.GetStream();
    const int32_t start = bytes.GetPosition();
    if (stream.ReadShort() == RObjectStream::kBackReference)
        return ResolveBackReference(stream.ReadLong(), table);
    // The tag was only peeked at. ReadObject has to see it again, so the stream goes back to where
    // the entry's object starts.
    bytes.SetPosition(start, RStream::kFromStart);
    // The number a newly read object will take in the table. Finding the object there afterwards
    // shows that this read created it.
    const int32_t next = table.Count() + 1;
    RObject* object = stream.ReadObject();
    if (auto* drawer = dynamic_cast<RDrawer*>(object)) return drawer;
    if (object != nullptr && table.GetObject(next) == object) {
        // The table must drop its pointer before the object goes, or a later back reference could
        // reach freed memory.
        table.ForgetFrom(next);
        delete object;
    }
    return nullptr;
}

}  // namespace

RDrawerList::~RDrawerList() {
    // There is no view at this point, so an override of ViewDestroyed must accept null.
    ReleaseDrawers(nullptr);
}

void RDrawerList::ReadFrom(RObjectStream& stream) {
    TemplateNestingGuard nesting;
    // A refused nesting level leaves the list empty and reads nothing from the stream.
    if (!nesting.Entered()) return;
    RObject::ReadFrom(stream);
    // These three values are read only to reach the count that follows them.
    stream.ReadShort();
    stream.ReadShort();
    stream.ReadLong();
    const auto count = static_cast<uint32_t>(stream.ReadLong());
    // A table of this list's own: back references reach the shared drawers and the
    // drawers read before them in this list, never a drawer of another list.
    ObjectReferenceTable table;
    // Seeding comes first so that the shared drawers take the low numbers and objects from the
    // stream are numbered after them.
    SeedSharedDrawerReferences(table);
    CurrentObjectReferenceTable current(&table);
    // A failure deletes the list, and with it the drawers read so far.
    for (uint32_t i = 0; i < count && !stream.GetStream().AtEnd(); ++i) {
        // The position comes before its drawer in the stream and is consumed even when no drawer
        // results and the entry is dropped.
        const auto position = static_cast<int8_t>(stream.ReadByte());
        if (RDrawer* drawer = ReadDrawer(stream, table)) Add(drawer, position);
    }
}

// Returns 1 when a has the lower position and -1 when it has the higher: positions 2 and 5 give 1.
int16_t RDrawerList::ComparePositions(int32_t a, int32_t b) {
    const int8_t first = GetPositionAt(a);
    const int8_t second = GetPositionAt(b);
    if (second < first) return -1;
    return second > first ? 1 : 0;
}

// Inserts before the first entry with a greater position, so drawers at equal positions stay in
// the order they were added: adding 2 to positions 1, 2, 5 inserts at index 3. The same drawer at
// the same position is ignored, but it may be added again at another one.
void RDrawerList::Add(RDrawer* drawer, int8_t position) {
    int32_t before = 0;
    for (int32_t i = 1; i <= entries_.Count(); ++i) {
        const DrawerEntry* entry = EntryAt(entries_, i);
        if (entry->drawer == drawer && entry->position == position) return;
        if (before == 0 && entry->position > position) before = i;
    }
    auto* entry = new DrawerEntry;
    entry->position = position;
    entry->drawer = drawer;
    if (before == 0)
        entries_.Append(entry);
    else
        entries_.InsertAt(before, entry);
}

RDrawer* RDrawerList::GetDrawerAt(int32_t index) {
    const DrawerEntry* entry = EntryAt(entries_, index);
    return entry != nullptr ? entry->drawer : nullptr;
}

int8_t RDrawerList::GetPositionAt(int32_t index) {
    const DrawerEntry* entry = EntryAt(entries_, index);
    return entry != nullptr ? entry->position : 0;
}

bool RDrawerList::Contains(const RDrawer* drawer) const {
    for (int32_t i = 1; i <= entries_.Count(); ++i)
        if (EntryAt(entries_, i)->drawer == drawer) return true;
    return false;
}

void RDrawerList::Remove(RView* view, RDrawer* drawer, bool notify) {
    bool removed = false;
    // Going backwards keeps the remaining indexes valid as entries are removed, and the loop runs
    // on to find the drawer at its other positions.
    for (int32_t i = entries_.Count(); i >= 1; --i) {
        DrawerEntry* entry = EntryAt(entries_, i);
        if (entry->drawer != drawer) continue;
        entries_.RemoveAt(i);
        delete entry;
        removed = true;
    }
    // A drawer that was not in this list gets no calls, since it may belong to another view.
    if (!removed) return;
    // A drawer freed with its view ends at its first ViewDestroyed.
    if (notify) drawer->WindowChanged(view);
    drawer->ViewDestroyed(view);
}

void RDrawerList::ReleaseDrawers(RView* view) {
    for (int32_t i = 1; i <= entries_.Count(); ++i) {
        RDrawer* drawer = EntryAt(entries_, i)->drawer;
        bool seen = false;
        // Looks for the drawer in earlier entries, because it may have deleted itself when it was
        // told there. Only the pointers are compared, so a freed drawer is not touched. The
        // entries must outlast this loop for the same reason.
        for (int32_t j = 1; j < i && !seen; ++j) seen = EntryAt(entries_, j)->drawer == drawer;
        if (!seen) drawer->ViewDestroyed(view);
    }
    entries_.DisposeAll([](void* entry) { delete static_cast<DrawerEntry*>(entry); });
}

DrawerListIterator::DrawerListIterator(RDrawerList* list, bool backwards)
    : list_(list), backwards_(backwards) {}

RDrawer* DrawerListIterator::First() {
    // For an empty list the backward start is 0, which More rejects, so First returns null.
    index_ = backwards_ ? list_->GetCount() : 1;
    return Current();
}

bool DrawerListIterator::More() const {
    // The count is asked for each time, so the end of the walk follows changes to the list.
    return index_ >= 1 && index_ <= list_->GetCount();
}

RDrawer* DrawerListIterator::Next() {
    index_ += backwards_ ? -1 : 1;
    return Current();
}

RDrawer* DrawerListIterator::Current() const {
    return More() ? list_->GetDrawerAt(index_) : nullptr;
}
