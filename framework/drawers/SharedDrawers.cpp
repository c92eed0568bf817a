/*
 * Registers the drawer classes by name during static initialisation, then, in a separate start-up
 * step, ties four-letter codes to class names and fills a table of shared drawers. InitDrawerUnit
 * has to run before GetSharedDrawer returns anything but null. SeedSharedDrawerReferences passes
 * the same table, through GetSharedDrawer, to the code that resolves back references. The
 * functions share gShared, whose slots count from 0 while callers count from 1.
 */
#include "framework/drawers/SharedDrawers.h"

#include "foundation/objects/ClassRegistry.h"
#include "foundation/objects/RObjectStream.h"
#include "framework/drawers/BackgroundDrawers.h"
#include "framework/drawers/FrameDrawers.h"
#include "framework/drawers/LineDrawers.h"
#include "framework/drawers/RDrawerList.h"
#include "framework/drawers/StateDrawers.h"
#include "framework/drawers/TextureDrawer.h"

// Every drawer class is filed here, in the unit that start-up always links through
// InitDrawerUnit, so that templates can name drawers that no code refers to.
REGISTER_CLASS(RMainDrawer)
REGISTER_CLASS(RDimDrawer)
REGISTER_CLASS(RHiliteDrawer)
REGISTER_CLASS(RSelectionDrawer)
REGISTER_CLASS(RGrowBoxDrawer)
REGISTER_CLASS(RRoundRectDrawer)
REGISTER_CLASS(REraseDrawer)
REGISTER_CLASS_AS(REraseDrawer, RDefaultEraseDrawer)
REGISTER_CLASS(RGrayDrawer)
REGISTER_CLASS_AS(RGrayDrawer, TGrayBackgroundAdorner)
REGISTER_CLASS(RWhiteDrawer)
REGISTER_CLASS_AS(RWhiteDrawer, TWhiteBackgroundAdorner)
REGISTER_CLASS(RMenuColorDrawer)
REGISTER_CLASS(RBorderGrayDrawer)
REGISTER_CLASS(RTextureDrawer)
REGISTER_CLASS(RLineTopDrawer)
REGISTER_CLASS(RLineLeftDrawer)
REGISTER_CLASS(RLineBottomDrawer)
REGISTER_CLASS(RLineRightDrawer)
REGISTER_CLASS(R3DLineTopDrawer)
REGISTER_CLASS(R3DLineLeftDrawer)
REGISTER_CLASS(R3DLineBottomDrawer)
REGISTER_CLASS(R3DLineRightDrawer)
REGISTER_CLASS(RChiseledLineBottomDrawer)
REGISTER_CLASS(RFrameDrawer)
REGISTER_CLASS(RThinFrameDrawer)
REGISTER_CLASS(RClippedFrameDrawer)
REGISTER_CLASS(RShadowFrameDrawer)
REGISTER_CLASS(RTabContentDrawer)
REGISTER_CLASS(RDrawerList)
REGISTER_CLASS_AS(RDrawerList, TAdornerList)

namespace {

// Slot n holds the drawer of index n + 1, so kMainDrawerIndex (2) is slot 1. Slot 4 stays null,
// which is why index 5 has no drawer.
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

// Packs four characters with the first in the highest byte: "draw" gives 0x64726177. It reads
// text[0] to text[3], so a code needs four characters. Casting to uint8_t first keeps a negative
// char from spreading its sign bits over the other bytes.
uint32_t CodeOf(const char* text) {
    return uint32_t{static_cast<uint8_t>(text[0])} << 24 |
           uint32_t{static_cast<uint8_t>(text[1])} << 16 |
           uint32_t{static_cast<uint8_t>(text[2])} << 8 | uint32_t{static_cast<uint8_t>(text[3])};
}

// Clears the mark that lets a view free the drawer with itself; with it set, the first view to go
// would take the drawer from the others that share it.
RDrawer* Shared(RDrawer* drawer) {
    drawer->SetFreedWithView(false);
    return drawer;
}

}  // namespace

void InitDrawerUnit() {
    for (const ClassIdName& entry : kClassIds) RegisterClassId(entry.name, CodeOf(entry.code));
    // Slot 0 stands for the whole table: once it is filled, a repeated call only registers the IDs
    // again.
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

// The null of index 5 is appended as well. Without it the grow-box and selection drawers would
// become references 5 and 6 instead of 6 and 7.
void SeedSharedDrawerReferences(ObjectReferenceTable& table) {
    for (int32_t index = 1; index <= kSharedDrawerCount; ++index)
        table.AppendObject(GetSharedDrawer(index));
}
