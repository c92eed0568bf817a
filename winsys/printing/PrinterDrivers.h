#pragma once
#include <string>
#include <vector>

#include "winsys/api/WinPrint.h"

// Internal to winsys: the printer drivers that winsys knows. "WINSYS" is its own PDF
// driver; "WINSYSPS" is the same driver that also takes PostScript pass-through, known
// only once a test installs it. Printers are named in WIN.INI's [devices] section
// (name=driver,port); each printer's resolution is its section's "Resolution" (300 dpi by
// default).

constexpr char kOwnDriver[] = "WINSYS";
constexpr char kPassThroughDriver[] = "WINSYSPS";

std::string DefaultPrinterDevice();
std::string DefaultPrinterName();
bool IsPrinterDriver(const char* driver);

// The paper and resolution a printer DC draws with: pixels of the whole paper, the
// printable area inside it (a quarter-inch margin) and the paper in points.
struct PrinterSetup {
    std::string device;
    bool passThrough = false;
    int dpi = 300;
    int paperWidthTenthsMm = 2159;
    int paperHeightTenthsMm = 2794;
    int PhysicalWidth() const { return TenthsMmToPixels(paperWidthTenthsMm); }
    int PhysicalHeight() const { return TenthsMmToPixels(paperHeightTenthsMm); }
    int Margin() const { return dpi / 4; }
    int PrintableWidth() const { return PhysicalWidth() - 2 * Margin(); }
    int PrintableHeight() const { return PhysicalHeight() - 2 * Margin(); }
    int TenthsMmToPixels(int tenths) const { return int(int64_t(tenths) * dpi / 254); }
};

// The setup for a DC of (driver, device, mode): "winspool" finds the device's driver in
// [devices]. False for a driver or device that is no printer of winsys's.
bool FindPrinterSetup(const char* driver, const char* device, const DEVMODEA* mode,
                      PrinterSetup* setup);
// The device's current settings as a device mode.
void FillDeviceMode(const std::string& device, DEVMODEA* mode);
int PrinterDeviceCaps(const PrinterSetup& setup, int index);
void ResetPrinterDrivers();
