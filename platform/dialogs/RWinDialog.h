#pragma once
#include <memory>

#include "platform/dialogs/DialogResources.h"
#include "platform/dialogs/RNativeDialog.h"
#include "winsys/api/Windows.h"

// The Win32 dialog of a description: its template is built in memory at each run and
// freed once the dialog exists. The description is not owned and must outlive the dialog.
class RWinDialog final : public RNativeDialog {
public:
    explicit RWinDialog(const DialogDescription& description);
    ~RWinDialog() override;
    RWinDialog(const RWinDialog&) = delete;
    RWinDialog& operator=(const RWinDialog&) = delete;

    int16_t Run() override;
    void Close() override;
    void SetItemText(int16_t item, std::string_view text) override;

    HWND Window() const { return window_; }

private:
    static INT_PTR Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void Initialize(HWND dialog);
    INT_PTR ColorStatic(HDC dc, HWND control);

    const DialogDescription& description_;
    HWND window_ = nullptr;
    bool modal_ = true;
    POINT centre_{};
    HFONT font_ = nullptr;
    int baseX_ = 8;
    int baseY_ = 16;
};

// Raises -108 when memory runs out.
std::unique_ptr<RNativeDialog> NewWinDialog(const DialogDescription& description);
