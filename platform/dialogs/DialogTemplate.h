#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dialogs/DialogResources.h"
#include "platform/dialogs/RNativeDialog.h"

class RGDPort;

// A simple dialog or alert described by 'DLOG'/'ALRT', 'DITL' and 'ictb' resources of the
// current resource chain, with three parameter texts for the markers "^0" to "^2" of its
// item texts ("^3" is the last missing class name), shown by a native dialog.
class DialogTemplate {
public:
    DialogTemplate();
    ~DialogTemplate();
    DialogTemplate(const DialogTemplate&) = delete;
    DialogTemplate& operator=(const DialogTemplate&) = delete;

    // Raises -5 when the 'DLOG' or its 'DITL' is missing, -39 for a damaged one.
    void LoadDialog(int16_t id);
    // A missing 'ALRT' leaves the template unloaded; a missing 'DITL' raises -5.
    void LoadAlert(int16_t id);
    // For the next load.
    void SetParameterTexts(std::string_view text0, std::string_view text1, std::string_view text2);
    // 0 when nothing is loaded; else the item that ended the dialog.
    int16_t RunModal();
    void ShowModeless();
    void Close();
    void SetItemText(int16_t item, std::string_view text);
    // Paints a picture item from its 'PICT', or an icon item from its 'cicn' (else its
    // 'ICON'), with its top-left corner at the rectangle's; an item without its resource,
    // or one that fails to load or draw, stays blank.
    void DrawPictureItem(RGDPort* port, int16_t item, const ShortRect& rect) const;

    bool IsLoaded() const { return description_.itemListID != -1; }
    const DialogDescription& Description() const { return description_; }

private:
    void NewNativeDialog();
    void ReadItems();

    DialogDescription description_;
    std::unique_ptr<RNativeDialog> nativeDialog_;
    std::string texts_[3];
};
