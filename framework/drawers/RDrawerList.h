#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/objects/RObject.h"

class RDrawer;
class RView;

// A view's drawers in ascending signed positions; entries of equal position keep the
// order they were added in. The list owns its entries, never the drawers; a list deleted
// before its view released the drawers (one that a template read where no list belongs)
// releases them itself, so that drawers freed with their view go with it.
class RDrawerList : public RObject {
public:
    RDrawerList() = default;
    ~RDrawerList() override;
    RDrawerList(const RDrawerList&) = delete;
    RDrawerList& operator=(const RDrawerList&) = delete;

    // Three ignored fields (8 bytes), a 32-bit count, then per entry a signed position
    // byte and an object entry. Back references 1 to 7 name the shared drawers; above 7
    // only drawers read earlier in this list. Entries reading as none are skipped, and the
    // entries end where the data does. Lists nested in lists count towards the template
    // nesting limit.
    void ReadFrom(RObjectStream& stream) override;

    // -1 when b's position is below a's, 1 when above, 0 when equal.
    virtual int16_t ComparePositions(int32_t a, int32_t b);
    // Nothing when the drawer is there at that position already; else after the entries
    // of lower or equal position.
    virtual void Add(RDrawer* drawer, int8_t position);
    virtual RDrawer* GetDrawerAt(int32_t index);
    virtual int8_t GetPositionAt(int32_t index);

    int32_t GetCount() const { return entries_.Count(); }
    bool Contains(const RDrawer* drawer) const;
    // Removes every entry of the drawer; the drawer then hears WindowChanged (with notify)
    // and ViewDestroyed once, however many entries it had.
    void Remove(RView* view, RDrawer* drawer, bool notify);
    // Every distinct drawer hears ViewDestroyed once, in list order; the entries go.
    void ReleaseDrawers(RView* view);

private:
    PointerList entries_;
};

// Walks a drawer list forwards (ascending positions) or backwards. Removing entries
// behind a backwards walk is safe.
class DrawerListIterator {
public:
    DrawerListIterator(RDrawerList* list, bool backwards);

    RDrawer* First();
    bool More() const;
    RDrawer* Next();

private:
    RDrawer* Current() const;

    RDrawerList* list_;
    bool backwards_;
    int32_t index_ = 0;
};
