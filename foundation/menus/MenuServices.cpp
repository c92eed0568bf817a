#include "foundation/menus/MenuServices.h"

#include "foundation/menus/RCommandMenuBar.h"

namespace {

RMenuBar* NewMemoryMenuBar(bool main) {
    return new RCommandMenuBar(main);
}

void NoMenuSetup() {}

int32_t NothingChosen(RMenuBar&, RNativeWindow*, int16_t, int16_t) {
    return 0;
}

bool NoDialogUnits() {
    return false;
}

void KeepTemplateUnits(int16_t*, int16_t*) {}

int32_t NoIconCache(int16_t, uint32_t) {
    return 0;
}

}  // namespace

MenuServices& GetMenuServices() {
    // The entries follow the field order of MenuServices.
    static MenuServices services = {NewMemoryMenuBar, NoMenuSetup,       NothingChosen,
                                    NoDialogUnits,    KeepTemplateUnits, NoIconCache};
    return services;
}
