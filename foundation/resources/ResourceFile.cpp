/*
 * Finds resources by type and ID, or by type and position, and loads their data into handles. A
 * lookup goes through SearchMap, which has LoadMap fetch the map when it is not in memory yet; the
 * data offset found there leads ReadResourceData to the bytes, in the preloaded block or in the
 * file. Lookups by ID try the caches first for string lists and styles: a list is one shared
 * handle that lives until the file closes, a style is cloned for the caller. File reads share one
 * stream position, so each step sets it before reading.
 */
#include "foundation/resources/ResourceFile.h"

#include <cstring>
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/RString.h"

namespace {

constexpr int32_t kTypeListOffsetField = 24;
constexpr int32_t kTypeEntryBytes = 8;
constexpr int32_t kReferenceBytes = 12;
constexpr uint32_t kDataOffsetMask = 0xFFFFFF;

// A stored count minus one: 0xFFFF and other negative values count nothing.
int32_t CountFromStored(int16_t stored) {
    return stored < 0 ? 0 : stored + 1;
}

}  // namespace

RResourceFile::RResourceFile(const char* path) : RFileStream(path, kReadable, 0, nullptr) {}

// The body frees what the members do not: lists and styles still in the caches go afterwards with
// the ResourceCache members.
RResourceFile::~RResourceFile() {
    delete map_;
    LeaveResourceFileChain(this);
    evictedLists_.DisposeAll([](void* handle) { delete static_cast<RResourceHandle*>(handle); });
    FreeMemory(preloaded_);
}

int32_t RResourceFile::ReadBigEndianLong() {
    uint8_t bytes[4] = {};
    ReadFully(bytes, 4);
    return static_cast<int32_t>(uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 |
                                uint32_t{bytes[2]} << 8 | bytes[3]);
}

// A read that the file ends before raises -39, also when the file shrank under us.
bool RResourceFile::ReadFully(void* buffer, int32_t count) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    // The sum is 64-bit so that a position near the 32-bit limit cannot wrap past the check.
    if (int64_t{GetPosition()} + count > GetFileLength()) {
        Fail(kFailEndOfFile);
        return false;
    }
    while (count > 0) {
        Read(bytes, count);
        int32_t got = GetLastCount();
        if (got <= 0) {
            Fail(kFailEndOfFile);
            return false;
        }
        bytes += got;
        count -= got;
    }
    return true;
}

void RResourceFile::LoadMap() {
    if (map_ == nullptr) {
        SetPosition(0, kFromStart);
        dataOffset_ = static_cast<uint32_t>(ReadBigEndianLong());
        mapOffset_ = static_cast<uint32_t>(ReadBigEndianLong());
        const auto length = static_cast<uint32_t>(GetFileLength());
        if (mapOffset_ > length) return Fail(kFailEndOfFile);
        auto handle = std::make_unique<RResourceHandle>();
        handle->Allocate(static_cast<int32_t>(length - mapOffset_));
        SetPosition(static_cast<int32_t>(mapOffset_), kFromStart);
        if (!ReadFully(handle->data, handle->size)) return;
        // map_ is set only once the whole map has been read, so after a failed load the next
        // lookup starts over.
        map_ = NewResourceStream(handle.release());
    }
    // Stands outside the block above because preload may be turned on after the map was loaded.
    if (preload_ && preloaded_ == nullptr) Preload();
}

void RResourceFile::Preload() {
    if (mapOffset_ < dataOffset_) return Fail(kFailEndOfFile);
    // The data area is taken to end where the map begins: offsets 256 and 1256 give 1000 bytes.
    const auto size = static_cast<int32_t>(mapOffset_ - dataOffset_);
    if (size == 0) return;
    std::unique_ptr<uint8_t, void (*)(void*)> block(
        static_cast<uint8_t*>(AllocateMemory(static_cast<size_t>(size))), FreeMemory);
    if (block == nullptr) return RaiseFailure(kFailOutOfMemory, 0);
    SetPosition(static_cast<int32_t>(dataOffset_), kFromStart);
    if (!ReadFully(block.get(), size)) return;
    preloaded_ = block.release();
    preloadedSize_ = size;
}

// Walks the type list to the first entry of the type, then its references by ID or 1-based
// position. The count is filled in whenever the type exists, found only when a reference matches.
RResourceFile::MapMatch RResourceFile::SearchMap(uint32_t type, int32_t key, SearchMode mode) {
    MapMatch match;
    LoadMap();
    if (map_ == nullptr) return match;
    RResourceStream& map = *map_;
    map.Seek(kTypeListOffsetField);
    // The offset is unsigned, so one above 32767 must not turn negative.
    const int32_t typeList = static_cast<uint16_t>(map.ReadBigEndianShort());
    map.Seek(typeList);
    const int32_t types = CountFromStored(map.ReadBigEndianShort());
    for (int32_t i = 0; i < types; ++i) {
        if (map.ReadFourCharCode() != type) {
            map.Seek(map.GetOffset() + kTypeEntryBytes - 4);
            continue;
        }
        match.count = CountFromStored(map.ReadBigEndianShort());
        const int32_t references = typeList + static_cast<uint16_t>(map.ReadBigEndianShort());
        if (mode == SearchMode::kCount) return match;
        for (int32_t index = 1; index <= match.count; ++index) {
            // With the type list at 28 and a reference offset of 10, references start at 38 and
            // the third lies at 38 + 2 * 12 = 62.
            map.Seek(references + (index - 1) * kReferenceBytes);
            const int16_t id = map.ReadBigEndianShort();
            if (mode == SearchMode::kByID ? id != key : index != key) continue;
            map.ReadBigEndianShort();  // the name offset: names are not used
            match.found = true;
            match.id = id;
            // The mask drops the top byte, which is not part of the offset: 0x20000130 gives
            // 0x130.
            match.dataOffset = static_cast<uint32_t>(map.ReadBigEndianLong()) & kDataOffsetMask;
            return match;
        }
        return match;
    }
    return match;
}

void RResourceFile::ReadResourceData(uint32_t offset, RResourceHandle& into) {
    if (preloaded_ != nullptr) {
        RReadStream block(preloaded_, preloadedSize_);
        block.Seek(static_cast<int32_t>(offset));
        const int32_t length = block.ReadBigEndianLong();
        if (length < 0 || length > block.Remaining()) return Fail(kFailEndOfFile);
        into.Allocate(length);
        if (into.size > 0) block.Read(into.data, into.size);
        return;
    }
    // 64-bit sums: header offsets are 32-bit and come from outside.
    const uint64_t start = uint64_t{dataOffset_} + offset;
    const auto fileLength = static_cast<uint64_t>(GetFileLength());
    if (start + 4 > fileLength) return Fail(kFailEndOfFile);
    SetPosition(static_cast<int32_t>(start), kFromStart);
    const auto length = static_cast<uint32_t>(ReadBigEndianLong());
    // Subtracting cannot wrap, as start + 4 was checked above. In a file of 1000 bytes, data at
    // 900 may be at most 96 long.
    if (length > fileLength - start - 4) return Fail(kFailEndOfFile);
    into.Allocate(static_cast<int32_t>(length));
    ReadFully(into.data, into.size);
}

template <typename Handle>
Handle* RResourceFile::LoadHere(uint32_t type, int16_t id) {
    const MapMatch match = SearchMap(type, id, SearchMode::kByID);
    if (!match.found) return nullptr;
    auto handle = std::make_unique<Handle>(id);
    handle->type = type;
    ReadResourceData(match.dataOffset, *handle);
    return handle.release();
}

RResourceHandle* RResourceFile::GetIndexedResource(uint32_t type, int32_t index) {
    if (index < 1) return nullptr;
    const MapMatch match = SearchMap(type, index, SearchMode::kByIndex);
    if (!match.found) return nullptr;
    auto handle = std::make_unique<RResourceHandle>(match.id);
    handle->type = type;
    ReadResourceData(match.dataOffset, *handle);
    return handle.release();
}

int32_t RResourceFile::CountResources(uint32_t type) {
    return SearchMap(type, 0, SearchMode::kCount).count;
}

// Keeps one handle for each list, so repeated calls answer the same pointer. With lists 1 to 10
// cached in that order, loading 11 moves 1 to evictedLists_; asking for 1 again brings it back and
// moves 2 out.
RResourceHandle* RResourceFile::GetStringList(int16_t id) {
    if (RResourceHandle* cached = stringLists_.Find(id)) return cached;
    // A list that left the cache comes back to it: its handle is still alive.
    for (int32_t i = 1; i <= evictedLists_.Count(); ++i) {
        auto* kept = static_cast<RResourceHandle*>(evictedLists_.At(i));
        if (kept->id != id) continue;
        // Removal comes first so that the handle has one owner; in both places it would be deleted
        // twice.
        evictedLists_.RemoveAt(i);
        CacheStringList(kept);
        return kept;
    }
    RStringListHandle* list = LoadHere<RStringListHandle>(kStringListType, id);
    if (list != nullptr) CacheStringList(list);
    return list;
}

RResourceHandle* RResourceFile::GetTextStyle(int16_t id) {
    RResourceHandle* style = textStyles_.Find(id);
    if (style == nullptr) {
        style = LoadHere<RTextStyleHandle>(kTextStyleType, id);
        if (style == nullptr) return nullptr;
        CacheTextStyle(style);
    }
    // The caller gets a copy of its own, so the cached style can be deleted as soon as it is
    // evicted.
    return style->Clone();
}

// A caller may still hold an evicted list; it is deleted when the file closes.
void RResourceFile::CacheStringList(RResourceHandle* handle) {
    if (RResourceHandle* evicted = stringLists_.Insert(handle)) evictedLists_.Append(evicted);
}

void RResourceFile::CacheTextStyle(RResourceHandle* handle) {
    delete textStyles_.Insert(handle);
}

RResourceHandle* RResourceFile::GetResourceHere(uint32_t type, int16_t id) {
    if (type == kTextStyleType) return GetTextStyle(id);
    if (type == kStringListType) return GetStringList(id);
    return LoadHere<RResourceHandle>(type, id);
}

RResourceHandle* RResourceFile::GetResourceInChain(uint32_t type, int16_t id) {
    // The nearest file with the resource wins. The links must not form a ring, or the search for a
    // missing resource would not end.
    for (RResourceFile* file = this; file != nullptr; file = file->next_) {
        if (RResourceHandle* handle = file->GetResourceHere(type, id)) return handle;
    }
    return nullptr;
}

void RResourceFile::ReadListString(RString& text, int16_t listID, int32_t index) {
    text.AssignBytes(nullptr, 0);
    RResourceHandle* list = GetResourceInChain(kStringListType, listID);
    // The list is not deleted here, because the file that holds it owns it.
    if (list == nullptr || !GetListItem(*list, index, text)) return;
    SelectPlatformText(text);
}
