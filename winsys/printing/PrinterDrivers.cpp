/*
 * Decides which driver names are printers, turns a driver, device and optional device mode into a
 * PrinterSetup, and answers capability queries from such a setup. Resolution comes from the
 * device's profile section, paper from the setup's defaults as changed by the mode. ExtDeviceMode
 * works apart from this, filling and merging device modes that a caller can later create a DC
 * with. The only state is the flag for the pass-through driver, which every driver check goes
 * through IsPrinterDriver to consult.
 */
#include "winsys/printing/PrinterDrivers.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/strings/CommaFields.h"
#include "winsys/api/WinProfile.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/PrintControl.h"
#include "winsys/kernel/Profile.h"

namespace {

constexpr char kDefaultName[] = "Winsys PDF";
constexpr int kDefaultDpi = 300;
constexpr int kMinimumDpi = 36;
constexpr int kMaximumDpi = 1200;
bool passThroughInstalled = false;

struct Paper {
    SHORT code;
    int width;  // tenths of millimetres
    int height;
};

// Sizes are upright, width first. A paper code that is not listed leaves the setup's size as it
// was.
constexpr Paper kPapers[] = {
    {DMPAPER_LETTER, 2159, 2794}, {DMPAPER_LEGAL, 2159, 3556}, {DMPAPER_A3, 2970, 4200},
    {DMPAPER_A4, 2100, 2970},     {DMPAPER_A5, 1480, 2100},
};

// Text that is no number reads as 0 and is raised to 36, while 5000 is cut to 1200. The lower
// bound also keeps PrinterDeviceCaps from dividing by zero.
int DeviceResolution(const std::string& device) {
    std::string text = ProfileValue(device.c_str(), "Resolution");
    int dpi = text.empty() ? kDefaultDpi : std::atoi(text.c_str());
    return std::clamp(dpi, kMinimumDpi, kMaximumDpi);
}

// The order matters: a named paper comes first, an explicit width or length then overrides it, and
// landscape swaps whatever resulted. A4 in landscape goes from 2100 x 2970 to 2970 x 2100.
void ApplyMode(const DEVMODEA& mode, PrinterSetup* setup) {
    if (mode.dmFields & DM_PAPERSIZE) {
        for (const Paper& paper : kPapers) {
            if (paper.code != mode.dmPaperSize) continue;
            setup->paperWidthTenthsMm = paper.width;
            setup->paperHeightTenthsMm = paper.height;
        }
    }
    if ((mode.dmFields & DM_PAPERWIDTH) && mode.dmPaperWidth > 0)
        setup->paperWidthTenthsMm = mode.dmPaperWidth;
    if ((mode.dmFields & DM_PAPERLENGTH) && mode.dmPaperLength > 0)
        setup->paperHeightTenthsMm = mode.dmPaperLength;
    if ((mode.dmFields & DM_ORIENTATION) && mode.dmOrientation == DMORIENT_LANDSCAPE)
        std::swap(setup->paperWidthTenthsMm, setup->paperHeightTenthsMm);
}

}  // namespace

std::string DefaultPrinterDevice() {
    return std::string(kDefaultName) + "," + kOwnDriver + ",FILE:";
}

std::string DefaultPrinterName() {
    return kDefaultName;
}

bool IsPrinterDriver(const char* driver) {
    if (!driver) return false;
    if (strcasecmp(driver, "winspool") == 0 || strcasecmp(driver, kOwnDriver) == 0) return true;
    return passThroughInstalled && strcasecmp(driver, kPassThroughDriver) == 0;
}

// On failure the caller's setup is left untouched, since it is cleared only after the driver and
// device have been accepted.
bool FindPrinterSetup(const char* driver, const char* device, const DEVMODEA* mode,
                      PrinterSetup* setup) {
    if (!IsPrinterDriver(driver) || !device || !device[0]) return false;
    std::string driverName = driver;
    // The device's [devices] entry, such as "WINSYS,FILE:", gives the real driver in its first
    // field. An entry that names winspool again is refused, because it would lead to no driver.
    if (strcasecmp(driver, "winspool") == 0) {
        driverName = CommaField(ProfileValue("devices", device), 0);
        if (!IsPrinterDriver(driverName.c_str()) || strcasecmp(driverName.c_str(), "winspool") == 0)
            return false;
    }
    *setup = PrinterSetup{};
    setup->device = device;
    setup->passThrough = strcasecmp(driverName.c_str(), kPassThroughDriver) == 0;
    setup->dpi = DeviceResolution(device);
    if (mode) ApplyMode(*mode, setup);
    return true;
}

void FillDeviceMode(const std::string& device, DEVMODEA* mode) {
    *mode = DEVMODEA{};
    // At most 31 bytes are copied, so that the last byte of the 32-byte field stays zero and ends
    // the name.
    std::memcpy(mode->dmDeviceName, device.data(), std::min<size_t>(device.size(), 31));
    mode->dmSpecVersion = DM_SPECVERSION;
    mode->dmSize = sizeof(DEVMODEA);
    mode->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    mode->dmOrientation = DMORIENT_PORTRAIT;
    mode->dmPaperSize = DMPAPER_LETTER;
    mode->dmCopies = 1;
}

int PrinterDeviceCaps(const PrinterSetup& setup, int index) {
    switch (index) {
        case TECHNOLOGY:
            return DT_RASPRINTER;
        case HORZRES:
            return setup.PrintableWidth();
        case VERTRES:
            return setup.PrintableHeight();
        case HORZSIZE:
            // Pixels become millimetres through 25.4 mm to the inch, written as 254 / 10 to stay
            // in integers. Letter paper at 300 dpi is 2550 pixels wide, less two margins of 75
            // gives 2400, and 2400 * 254 / 3000 is 203.
            return setup.PrintableWidth() * 254 / (setup.dpi * 10);
        case VERTSIZE:
            return setup.PrintableHeight() * 254 / (setup.dpi * 10);
        case LOGPIXELSX:
        case LOGPIXELSY:
            return setup.dpi;
        case PHYSICALWIDTH:
            return setup.PhysicalWidth();
        case PHYSICALHEIGHT:
            return setup.PhysicalHeight();
        case PHYSICALOFFSETX:
        case PHYSICALOFFSETY:
            return setup.Margin();
        case BITSPIXEL:
            return 32;
        case PLANES:
            return 1;
        case NUMCOLORS:
        case NUMBRUSHES:
        case NUMPENS:
            return -1;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
                   RC_STRETCHDIB;
        case COLORRES:
            return 24;
        default:
            return 0;
    }
}

int ExtDeviceMode(HWND, LPCSTR driverModule, DEVMODEA* output, LPCSTR device, LPCSTR,
                  const DEVMODEA* input, LPCSTR, WORD mode) {
    if (!driverModule || !device) return -1;
    // The module is named "<system folder>\<driver>.DRV"; only the name matters here.
    std::string name = driverModule;
    // A path such as "C:\WINDOWS\SYSTEM\WINSYS.DRV" is reduced to "WINSYS" by cutting the folder
    // and then the required extension.
    size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    if (name.size() < 4 || strcasecmp(name.c_str() + name.size() - 4, ".DRV") != 0) return -1;
    name.resize(name.size() - 4);
    // IsPrinterDriver accepts winspool, but it is not a driver module here and has to be refused
    // separately.
    if (strcasecmp(name.c_str(), "winspool") == 0 || !IsPrinterDriver(name.c_str())) return -1;
    // Mode 0 asks how large a buffer the caller must provide.
    if (mode == 0) return sizeof(DEVMODEA);
    if (!(mode & DM_COPY)) return IDOK;
    if (!output) return -1;
    // The result is built in a local, so input and output may be the same buffer.
    DEVMODEA current;
    FillDeviceMode(device, &current);
    if ((mode & DM_MODIFY) && input) {
        DWORD fields = input->dmFields;
        if (fields & DM_ORIENTATION) current.dmOrientation = input->dmOrientation;
        if (fields & DM_PAPERSIZE) current.dmPaperSize = input->dmPaperSize;
        if (fields & DM_PAPERLENGTH) current.dmPaperLength = input->dmPaperLength;
        if (fields & DM_PAPERWIDTH) current.dmPaperWidth = input->dmPaperWidth;
        if (fields & DM_SCALE) current.dmScale = input->dmScale;
        // Orientation and paper size are already marked by FillDeviceMode; these three fields are
        // marked only when the input supplied them.
        current.dmFields |= fields & (DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE);
    }
    *output = current;
    return IDOK;
}

// Both steps are needed: the profile entry leads winspool from the device to the driver, and the
// flag makes IsPrinterDriver accept that driver.
void InstallPassThroughPrinter(const std::string& name) {
    passThroughInstalled = true;
    WriteProfileStringA("devices", name.c_str(),
                        (std::string(kPassThroughDriver) + ",FILE:").c_str());
}

void ResetPrinterDrivers() {
    passThroughInstalled = false;
}
