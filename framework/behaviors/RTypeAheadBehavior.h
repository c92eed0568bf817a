#pragma once
#include <cstdint>

#include "foundation/events/RBehavior.h"
#include "foundation/strings/FixedStrings.h"

// Collects printable characters typed in quick succession into a prefix and asks the
// owner to select the first entry that begins with it. A pause of the interval or longer
// starts a new prefix; characters beyond the prefix's 63 are dropped.
class RTypeAheadBehavior : public RBehavior {
public:
    static constexpr int32_t kDefaultInterval = 60;

    void SetInterval(int32_t ticks) { interval_ = ticks; }
    bool HandleKeyEvent(REvent* event) override;
    virtual void SelectPrefix(const RString& prefix);

    const RString& GetPrefix() const { return prefix_; }

private:
    int32_t interval_ = kDefaultInterval;
    int32_t lastKeyTime_ = 0;
    RString63 prefix_;
};
