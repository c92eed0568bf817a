#include "framework/drawers/SharedDrawers.h"

#include "foundation/objects/ClassRegistry.h"
#include "foundation/objects/RObjectStream.h"
#include "framework/drawers/BackgroundDrawers.h"
#include "framework/drawers/StateDrawers.h"

namespace {

RDrawer* gShared[kSharedDrawerCount] = {};

struct ClassIdName {
    const char* code;
    const char* name;
};

// 'prnt' names a class that the framework itself does not register.
constexpr ClassIdName kClassIds[] = {
    {"dima", "RDimDrawer"},       {"draw", "RMainDrawer"},        {"eras", "REraseDrawer"},
    {"fram", "RFrameDrawer"},     {"hili", "RHiliteDrawer"},      {"lnbo", "RLineBottomDrawer"},
    {"lnlf", "RLineLeftDrawer"},  {"lnrt", "RLineRightDrawer"},   {"lntp", "RLineTopDrawer"},
    {"prnt", "TPrintAdorner"},    {"resz", "RGrowBoxDrawer"},     {"rrct", "RRoundRectDrawer"},
    {"sele", "RSelectionDrawer"}, {"sfra", "RShadowFrameDrawer"},
};

uint32_t CodeOf(const char* text) {
    return uint32_t{static_cast<uint8_t>(text[0])} << 24 |
           uint32_t{static_cast<uint8_t>(text[1])} << 16 |
           uint32_t{static_cast<uint8_t>(text[2])} << 8 | uint32_t{static_cast<uint8_t>(text[3])};
}

RDrawer* Shared(RDrawer* drawer) {
    drawer->SetFreedWithView(false);
    return drawer;
}

}  // namespace

void InitDrawerUnit() {
    for (const ClassIdName& entry : kClassIds) RegisterClassId(entry.name, CodeOf(entry.code));
    if (gShared[0] != nullptr) return;
    gShared[0] = Shared(new RDimDrawer);
    gShared[1] = Shared(new RMainDrawer);
    gShared[2] = Shared(new REraseDrawer);
    gShared[3] = Shared(new RHiliteDrawer);
    gShared[5] = Shared(new RGrowBoxDrawer);
    gShared[6] = Shared(new RSelectionDrawer);
}

RDrawer* GetSharedDrawer(int32_t index) {
    return index >= 1 && index <= kSharedDrawerCount ? gShared[index - 1] : nullptr;
}

void SeedSharedDrawerReferences(ObjectReferenceTable& table) {
    for (int32_t index = 1; index <= kSharedDrawerCount; ++index)
        table.AppendObject(GetSharedDrawer(index));
}
