#pragma once
#include <cstdint>

#include "foundation/objects/RObject.h"
#include "foundation/text/RStreamable.h"

// A block of bytes that a movie writer keeps its options in, in memory and in files. It
// stores 'SIZE' (the byte count) and then 'DATA' (the bytes in hexadecimal, 64 to a line,
// further lines tagged 'MORE'; no line for an empty block), so a block reads back byte for
// byte. What the bytes mean is the writer's.
class TDataBlock : public RObject, public RStreamable {
public:
    static constexpr uint32_t kSizeTag = FourCharCode("SIZE");
    static constexpr uint32_t kDataTag = FourCharCode("DATA");

    TDataBlock() = default;
    ~TDataBlock() override { Free(); }
    TDataBlock(const TDataBlock&) = delete;
    TDataBlock& operator=(const TDataBlock&) = delete;

    // An uninitialised buffer of the size, in place of the old one.
    void Allocate(int32_t size);
    TDataBlock* Clone() const;
    void Free();

    int32_t GetSize() const { return size_; }
    uint8_t* GetBytes() const { return bytes_; }

    // A 'SIZE' beyond what the stream still holds, or negative, is -36 before anything is
    // allocated; 'DATA' before 'SIZE' is -36.
    using RObject::ReadFrom;
    using RStreamable::ReadFrom;
    void InitDefaults() override;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

private:
    int32_t size_ = 0;
    uint8_t* bytes_ = nullptr;
    bool sizeRead_ = false;
};
