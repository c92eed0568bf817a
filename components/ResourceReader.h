#pragma once
#include <cstddef>
#include <cstdint>

#include "winsys/api/WinCom.h"
#include "winsys/api/WinModules.h"

// Reads the fields of one resource's bytes. Every read is checked against the resource's
// size first: a field that would run past the end raises -39, never a read outside.
class ResourceReader {
public:
    ResourceReader(const uint8_t* data, int32_t size) : data_(data), size_(size < 0 ? 0 : size) {}

    int32_t GetSize() const { return size_; }
    // Raises -39 unless the resource holds at least the count of bytes.
    void Require(int32_t count) const;

    uint32_t BigLong(int32_t at) const;
    int16_t BigShort(int32_t at) const;
    uint32_t LittleLong(int32_t at) const;
    uint16_t LittleShort(int32_t at) const;
    // A GUID whose 32-bit and 16-bit fields are big-endian, or little-endian as Windows
    // keeps them.
    GUID BigEndianGUID(int32_t at) const;
    GUID LittleEndianGUID(int32_t at) const;

    // The length-prefixed text of a field of fieldSize bytes, into a buffer of that size: a
    // length byte beyond the field is cut to the field's fieldSize - 1 characters. The text
    // passes through the platform text selection.
    void CountedText(int32_t at, int32_t fieldSize, char* text) const;
    // A NUL-terminated text of at most limit bytes (a longer one is cut there), into a buffer
    // of limit + 1; answers the offset after its NUL. -39 when no NUL ends it inside.
    int32_t NulText(int32_t at, int32_t limit, char* text) const;

private:
    void Check(int32_t at, int32_t count) const;

    const uint8_t* data_;
    int32_t size_;
};

// The bytes of a library resource, or an empty view when it is absent.
struct LibraryBytes {
    const uint8_t* data = nullptr;
    int32_t size = 0;
};
LibraryBytes FindLibraryResource(HMODULE library, const char* type, int16_t id);
