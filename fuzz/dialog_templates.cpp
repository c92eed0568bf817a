// Dialog and alert resources from outside files: 'DLOG' or 'ALRT', 'DITL' and 'ictb' read
// from the fuzzer's bytes, then the Win32 template built from what was read, which the
// dialog manager must read back whole; item texts have their markers replaced on the
// way. The raw bytes go to the dialog manager too, and the 'ictb' part is read as a 'DPND'
// list of dependencies as well.
//
// Input: one byte, the size of the 'DLOG'/'ALRT' part; two bytes (little-endian), the
// size of the 'DITL' part; then the parts; the rest is the 'ictb'.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "framework/dialogitems/RAutoDimBehavior.h"
#include "platform/dialogs/DialogResources.h"
#include "platform/dialogs/DialogTemplateBuilder.h"
#include "winsys/dialogs/DialogTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadDialogTemplate(data, size);
    if (size < 3) return 0;
    std::span<const uint8_t> rest(data + 3, size - 3);
    const size_t headerSize = std::min<size_t>(data[0], rest.size());
    const std::span<const uint8_t> header = rest.first(headerSize);
    rest = rest.subspan(headerSize);
    const size_t listSize = std::min<size_t>(data[1] | data[2] << 8, rest.size());
    const std::span<const uint8_t> list = rest.first(listSize);
    const std::span<const uint8_t> colors = rest.subspan(listSize);

    DialogDescription dialog;
    if (ReadDialogResource(header, dialog) != 0) ReadAlertResource(header, dialog);
    ReadItemList(list, dialog);
    ReadItemColors(colors, dialog);
    ElementArray dependencies(sizeof(DependencyEntry));
    ReadDependencyList(colors, &dependencies);
    if (static_cast<size_t>(dependencies.Count()) != colors.size() / 12) std::abort();
    dialog.modal = headerSize % 2 == 0;
    for (DialogItemDescription& item : dialog.items) {
        item.text = SubstituteParameterTexts(item.text, dialog.title, item.text, "", "");
        if (item.text.size() > 255) std::abort();
    }

    size_t built = 0;
    HGLOBAL block = BuildDialogTemplate(dialog, TemplateMetrics{}, &built);
    if (block == nullptr) {
        if (dialog.items.size() <= 0xFFFF) std::abort();
        return 0;
    }
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
    auto readBack = ReadDialogTemplate(bytes, built);
    if (!readBack || readBack->items.size() != dialog.items.size() || built % 4 != 0) std::abort();
    GlobalUnlock(block);
    GlobalFree(block);
    return 0;
}
