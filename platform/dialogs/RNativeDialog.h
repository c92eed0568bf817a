#pragma once
#include <cstdint>
#include <string_view>

// A dialog of the platform made from a dialog description.
class RNativeDialog {
public:
    virtual ~RNativeDialog() = default;
    // Modal: runs the dialog and answers the item that ended it. Modeless: shows it once
    // and answers 0 at once.
    virtual int16_t Run() = 0;
    virtual void Close() = 0;
    virtual void SetItemText(int16_t item, std::string_view text) = 0;
};
