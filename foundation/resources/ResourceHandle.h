#pragma once
#include <cstdint>

#include "foundation/objects/RObject.h"
#include "foundation/utilities/ValueRecords.h"

inline constexpr uint32_t kStringListType = FourCharCode("STR#");
inline constexpr uint32_t kSingleStringType = FourCharCode("STR ");
inline constexpr uint32_t kTextStyleType = FourCharCode("TxSt");
inline constexpr uint32_t kErrorTableType = FourCharCode("RERR");
inline constexpr uint32_t kUnknownResourceType = FourCharCode("????");

// A resource's data in memory: size bytes in a block the handle owns (null when empty),
// with the resource's ID and type.
class RResourceHandle : public RObject {
public:
    RResourceHandle() = default;
    explicit RResourceHandle(int16_t id) : id(id) {}
    RResourceHandle(const RResourceHandle&) = delete;
    RResourceHandle& operator=(const RResourceHandle&) = delete;
    ~RResourceHandle() override;

    // Replaces the data by a new block of size bytes; the old data stays on failure (-108).
    virtual void Allocate(int32_t size);
    // Whether the handle belongs to its file's cache, which deletes it when the file closes.
    virtual bool IsKeptByFile() const { return false; }

    // A handle of the plain kind with a copy of the data, ID and type.
    RResourceHandle* Clone() const;

    int32_t size = 0;
    uint8_t* data = nullptr;
    int16_t id = 0;
    uint32_t type = kUnknownResourceType;
};

// The handles of a file's caches grow and shrink their block in place.
class RCachedResourceHandle : public RResourceHandle {
public:
    using RResourceHandle::RResourceHandle;
    void Allocate(int32_t size) override;
};

// A 'STR#' list: handed out by its file, never deleted by the caller.
class RStringListHandle final : public RCachedResourceHandle {
public:
    using RCachedResourceHandle::RCachedResourceHandle;
    bool IsKeptByFile() const override { return true; }
};

// A 'TxSt' text style: the file keeps this one and hands out copies.
class RTextStyleHandle final : public RCachedResourceHandle {
public:
    using RCachedResourceHandle::RCachedResourceHandle;
};
