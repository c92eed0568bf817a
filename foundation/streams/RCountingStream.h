#pragma once
#include <cstdint>

#include "foundation/streams/RStream.h"

// Stores nothing: measures the bytes written, to learn the space a file will need.
class RCountingStream : public RStream {
public:
    RCountingStream() : RStream(kWritable) {}

    int32_t GetSize() const { return size_; }
    int32_t GetPosition() override { return position_; }
    void SetPosition(int32_t offset, int32_t mode) override;
    void Read(void* buffer, int32_t count) override;
    void PutBack(uint8_t byte) override;
    void Write(const void* buffer, int32_t count) override;

private:
    // Moves to target, raising the size when it passes it.
    void MoveTo(int64_t target);

    int32_t size_ = 0;
    int32_t position_ = 0;
};
