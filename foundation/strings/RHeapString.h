#pragma once
#include <cstdint>

#include "foundation/strings/RString.h"

// A string whose buffer is a block of its own, exactly as large as assignments need.
// Appending does not grow it: appended text is cut at the current capacity.
class RHeapString : public RString {
public:
    RHeapString();
    explicit RHeapString(const char* text);
    explicit RHeapString(const RString& other);
    RHeapString(const void* bytes, int32_t length);
    RHeapString(const RHeapString& other);
    RHeapString& operator=(const RHeapString& other);
    ~RHeapString() override;

    void SetCapacity(int32_t bytes) override;
    char* GetBuffer() const override { return buffer_; }

private:
    void Start(const void* bytes, int32_t length);

    char* buffer_ = nullptr;
};
