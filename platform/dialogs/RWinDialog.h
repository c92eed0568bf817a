#pragma once
#include <memory>

#include "platform/dialogs/DialogResources.h"
#include "platform/dialogs/RNativeDialog.h"
#include "winsys/api/Windows.h"

class DialogTemplate;

// The Win32 dialog of a dialog template's description: its Win32 template is built in
// memory at each run and freed once the dialog exists. The dialog template is not owned
// and must outlive the dialog; the dialog window keeps it as its user data, and its
// picture and icon items are drawn by it.
class RWinDialog final : public RNativeDialog {
public:
    explicit RWinDialog(const DialogTemplate& dialogTemplate);
    ~RWinDialog() override;
    RWinDialog(const RWinDialog&) = delete;
    RWinDialog& operator=(const RWinDialog&) = delete;

    int16_t Run() override;
    void Close() override;
    void SetItemText(int16_t item, std::string_view text) override;

    HWND Window() const { return window_; }

    // The dialog template of a window made by an RWinDialog; null for other windows.
    static const DialogTemplate* TemplateOf(HWND dialog);
    // The three-dimensional frame that the 3D look gives dialogs without a modal frame.
    static void PaintFrame(HWND dialog);

private:
    static INT_PTR Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void Initialize(HWND dialog);
    INT_PTR ColorStatic(HDC dc, HWND control);

    const DialogTemplate& template_;
    const DialogDescription& description_;
    HWND window_ = nullptr;
    bool modal_ = true;
    POINT centre_{};
    HFONT font_ = nullptr;
    int baseX_ = 8;
    int baseY_ = 16;
};

// Raises -108 when memory runs out.
std::unique_ptr<RNativeDialog> NewWinDialog(const DialogTemplate& dialogTemplate);
