#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/resources/ResourceCache.h"
#include "foundation/streams/RFileStream.h"

class RResourceHandle;
class RResourceStream;
class RString;

// A read-only resource file: a header with the offsets of the data area and the map, the
// data area with each resource's data as a 32-bit length and its bytes, and the map (type
// list and reference lists) up to the end of the file; every number is big-endian.
//
// The map is read into memory at the first lookup. Files form a chain through their next
// file: a lookup that misses here goes on behind. 'STR#' lists and 'TxSt' styles are
// cached per file, ten of each.
//
// Every offset and length is checked against the data before it is used: a malformed file
// raises -39 (the data ends before what it names), never a read outside the file or the map.
class RResourceFile : public RFileStream {
public:
    // Opens the file for reading, unbuffered; a missing file raises -43.
    explicit RResourceFile(const char* path);
    // Closes the file: the map and every handle cached or handed out from the caches go,
    // the file leaves the table of open files, the current-file slot and the chain.
    ~RResourceFile() override;

    int16_t GetFileNumber() const { return fileNumber_; }
    RResourceFile* GetNextFile() const { return next_; }
    void SetNextFile(RResourceFile* next) { next_ = next; }
    // With preload on, the next lookup also reads the whole data area into memory.
    void SetPreload(bool preload) { preload_ = preload; }

    // The resource from this file, or from the files behind it; null when none has it. The
    // caller owns the handle, except a 'STR#' list's, which the file that holds it keeps
    // until it closes.
    RResourceHandle* GetResourceInChain(uint32_t type, int16_t id);
    // The index-th (1-based, in map order) resource of the type in this file only; a new
    // handle for the caller, or null.
    RResourceHandle* GetIndexedResource(uint32_t type, int32_t index);
    // The number of resources of the type in this file only.
    int32_t CountResources(uint32_t type);
    // Item index (1-based) of 'STR#' list listID, found along the chain, with its platform
    // variant selected and translated; the empty text when the list or the item is missing.
    void ReadListString(RString& text, int16_t listID, int32_t index);
    // Whether the file's 'STR#' cache holds the list.
    bool IsStringListCached(int16_t listID) const { return stringLists_.Find(listID) != nullptr; }

    // The 32-bit value at the file's position; -39 when the file ends first.
    int32_t ReadBigEndianLong();

private:
    friend RResourceFile* OpenResourceFile(const char* path);
    friend void RenumberResourceFile(RResourceFile* file, int16_t number);

    enum class SearchMode { kByID, kByIndex, kCount };
    struct MapMatch {
        bool found = false;
        int32_t count = 0;
        int16_t id = 0;
        uint32_t dataOffset = 0;
    };

    void LoadMap();
    void Preload();
    MapMatch SearchMap(uint32_t type, int32_t key, SearchMode mode);
    // Fills the handle with the resource data at offset in the data area.
    void ReadResourceData(uint32_t offset, RResourceHandle& into);
    // Answers false after raising -39 when the file ends first.
    bool ReadFully(void* buffer, int32_t count);
    // A new handle of the class given with the resource of this file, or null.
    template <typename Handle>
    Handle* LoadHere(uint32_t type, int16_t id);
    RResourceHandle* GetResourceHere(uint32_t type, int16_t id);
    RResourceHandle* GetStringList(int16_t id);
    RResourceHandle* GetTextStyle(int16_t id);
    void CacheStringList(RResourceHandle* handle);
    void CacheTextStyle(RResourceHandle* handle);

    RResourceStream* map_ = nullptr;
    uint32_t dataOffset_ = 0;
    uint32_t mapOffset_ = 0;
    uint8_t* preloaded_ = nullptr;
    int32_t preloadedSize_ = 0;
    bool preload_ = false;
    RResourceFile* next_ = nullptr;
    int16_t fileNumber_ = 0;
    ResourceCache stringLists_;
    ResourceCache textStyles_;
    // 'STR#' handles that left the cache: callers may still hold them.
    PointerList evictedLists_;
};
