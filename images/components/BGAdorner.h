#pragma once
#include <cstdint>

#include "foundation/utilities/ValueRecords.h"

// The face of a drawer that draws its view's background in a process of its own (the
// effect previews attach one under the identifier 'BGcc'). A view that shows something
// else over that background stops the process first.
class BGAdorner {
public:
    static constexpr uint32_t kIdentifier = FourCharCode("BGcc");

    virtual bool IsDrawing() = 0;
    virtual void StopDrawing() = 0;

protected:
    ~BGAdorner() = default;
};
