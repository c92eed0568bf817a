#pragma once
#include <memory>

#include "platform/printing/RWinPrinter.h"
#include "tests/support/winsys/PrintTestSupport.h"
#include "winsys/control/PrintControl.h"

// Printers made in a test's own print folder; the default printer at the resolution the
// test sets before making one.
class PrinterTest : public PrintFolderTest {
protected:
    static void SetResolution(const char* printer, int dpi) {
        WriteProfileStringA(printer, "Resolution", std::to_string(dpi).c_str());
    }
    static std::unique_ptr<RWinPrinter> MakePrinter() {
        return std::unique_ptr<RWinPrinter>(static_cast<RWinPrinter*>(NewPrinter()));
    }
    // Confirms the coming print dialog as it stands.
    static void Confirm() {
        QueuePrintDialogAnswer([](HWND) { return true; });
    }
};
