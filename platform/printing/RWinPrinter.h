#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/printing/RPrinter.h"
#include "platform/printing/RPrinterEscapeStream.h"
#include "winsys/api/Windows.h"

class RWinGDPort;

// 72, 200, 300 and 600 up to the maximum, then the maximum itself when it is none of them.
std::vector<int16_t> ResolutionChoices(int16_t maximum);
// The resolution a combo text stands for once the box loses the focus: 0 or one above the
// maximum becomes the maximum.
int16_t CheckedResolution(const std::string& text, int16_t maximum);

// The printer on Windows printer drivers: the default printer of WIN.INI, the common
// print dialogs, and jobs that draw through a graphics port on the printer's DC.
class RWinPrinter : public RPrinter {
public:
    static constexpr int32_t kEscapeBufferSize = 0x7F00;

    RWinPrinter();
    ~RWinPrinter() override;

    bool PrintDialog() override;
    bool PrintSetupDialog() override;
    RGDPort* StartJob() override;
    RStream* OpenEscapeStream() override;
    void EndJob() override;
    bool SupportsEPSPrinting() override;
    bool ReservedPrinterOpA() override { return false; }
    void GetPaperSize(FixedNumber* width, FixedNumber* height) override;
    int32_t GetPrintableRect(FixedNumber rect[4]) override;
    int32_t GetDeviceCapability() override;
    RGDPort* GetJobPort() override;
    bool HasPrinter() override { return hasPrinter_; }
    void SetLandscape(bool landscape) override { orientation_ = landscape ? 2 : 1; }
    bool IsLandscape() override { return orientation_ == 2; }
    void ReservedPrinterOpB(int32_t) override {}
    bool ReservedPrinterOpC(int32_t) override { return false; }
    void SetShowRasterizeOption(bool show) override { showRasterizeOption_ = show; }
    bool RasterizeBeforePrinting() override { return rasterize_; }
    int16_t GetRasterizeResolution() override { return rasterizeResolution_; }
    uint32_t GetSystemDiskFreeSpace() override;
    void AbortJob() override;

    // The escape stream's flush: the bytes in pass-through blocks, when the printer
    // takes them.
    void SendEscapeData(const uint8_t* bytes, int32_t count);

    // The print dialog's hook, and the dialog procedure of its "Rasterize Before Printing"
    // pane ("KVPRINT95": check box 1040, resolution combo 1041, label 1050).
    static UINT_PTR PrintDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR OptionsDialogProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam);

    HWND OptionsPane() const { return optionsDialog_; }
    const PRINTDLGA& DialogRecord() const { return dialog_; }

private:
    bool RunDialog(DWORD flags);
    void PrepareRecord(PRINTDLGA* record);
    void TakeResults(PRINTDLGA* record);
    void ForgetRecordBlocks(const PRINTDLGA& record);
    void StartDialog(HWND dialog);
    void PrinterChosen(HWND dialog);
    void BuildResolutionChoices(HWND dialog);
    HDC SettingsDC(bool* temporary);
    void ReactivateWindow();

    std::unique_ptr<RPrinterEscapeStream> escapeStream_;
    uint8_t* escapeBuffer_ = nullptr;
    PRINTDLGA dialog_{};
    RWinGDPort* jobPort_ = nullptr;
    int32_t orientation_ = 0;
    bool hasPrinter_ = false;
    HWND windowToReactivate_ = nullptr;
    bool showRasterizeOption_ = false;
    bool rasterize_ = false;
    int16_t rasterizeResolution_ = 0;
    int16_t maximumResolution_ = 0;
    HWND optionsDialog_ = nullptr;
    std::string printerName_;
    std::string driverName_;
    std::string portName_;
};
