#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/geometry/ShortRect.h"

class RNativeWindowOwner;

// The rectangles that dragged floating windows snap to, in screen coordinates: the outer
// rectangle of every shown floating window that the predicate (when given) accepts, then
// the usable client area of the frame window.
class RWinWindowIterator {
public:
    using Predicate = bool (*)(RNativeWindowOwner* window, void* data);

    explicit RWinWindowIterator(Predicate predicate = nullptr, void* data = nullptr)
        : predicate_(predicate), data_(data) {}
    // False after the frame's client area was given.
    bool Next(ShortRect* rect);

private:
    Predicate predicate_;
    void* data_;
    size_t index_ = 0;
    bool done_ = false;
};
