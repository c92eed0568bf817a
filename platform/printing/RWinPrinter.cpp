/*
 * Runs print jobs on a Windows printer and answers questions about its paper and resolution. The
 * constructor prepares the print record from the default printer; the print dialog then supplies
 * the device context without which StartJob fails. A job goes from StartJob through drawing or
 * escape data to EndJob or AbortJob, which both drop the port and the escape stream. The paper and
 * resolution queries also work between jobs, making a temporary context when the record has none.
 */
#include "platform/printing/RWinPrinter.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/memory/Memory.h"
#include "foundation/strings/CommaFields.h"
#include "platform/ports/RWinGDPort.h"
#include "platform/printing/PaperSizes.h"
#include "platform/toolbox/ShellWindows.h"

namespace {

constexpr size_t kDeviceEntryLimit = 64;
constexpr int16_t kRasterizeCap = 200;
constexpr char kJobName[] = "Print File";
// Millimetres to 16.16 points: 72 / 25.4 * 65536.
constexpr double kPointsPerMm = 185768.3456;

// Locks a block for as long as the lock lives.
template <typename T>
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL block)
        : block_(block), data_(static_cast<T*>(GlobalLock(block))) {}
    ~LockedBlock() {
        // A failed lock has nothing to unlock.
        if (data_) GlobalUnlock(block_);
    }
    // A copy would unlock the same block twice.
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    T* get() const { return data_; }
    // Checks the real size of the block, so that a structure is not read past its end.
    bool Holds(size_t size) const { return data_ && GlobalSize(block_) >= size; }

private:
    HGLOBAL block_;
    T* data_;
};

}  // namespace

RWinPrinter::RWinPrinter() {
    dialog_.lStructSize = sizeof(PRINTDLGA);
    dialog_.hwndOwner = GetActiveWindow();
    // PD_RETURNDC makes the dialog return the context that the job is printed on.
    dialog_.Flags = PD_RETURNDC | PD_COLLATE | PD_PAGENUMS | PD_USEDEVMODECOPIES;
    dialog_.nFromPage = dialog_.nToPage = dialog_.nMinPage = dialog_.nMaxPage = 1;
    dialog_.nCopies = 1;
    // Leads the static dialog hook back to this object.
    dialog_.lCustData = reinterpret_cast<LPARAM>(this);

    char device[kDeviceEntryLimit + 1] = {};
    // The entry has the form name,driver,port, and the fields are taken in that order.
    GetProfileStringA("Windows", "device", "", device, sizeof device);
    printerName_ = CommaField(device, 0);
    driverName_ = CommaField(device, 1);
    portName_ = CommaField(device, 2);
    if (HDC dc = CreateDCA(driverName_.c_str(), printerName_.c_str(), portName_.c_str(), nullptr)) {
        // A 600 dpi printer starts at 200, a 150 dpi one at 150.
        rasterizeResolution_ = int16_t(std::min<int>(GetDeviceCaps(dc, LOGPIXELSX), kRasterizeCap));
        hasPrinter_ = true;
        DeleteDC(dc);
    }
    escapeBuffer_ = static_cast<uint8_t*>(AllocateMemory(kEscapeBufferSize));
}

RWinPrinter::~RWinPrinter() {
    if (dialog_.hDC) DeleteDC(dialog_.hDC);
    if (dialog_.hDevMode) GlobalFree(dialog_.hDevMode);
    if (dialog_.hDevNames) GlobalFree(dialog_.hDevNames);
    delete jobPort_;
    // The stream writes into escapeBuffer_, so it goes before the buffer is freed.
    escapeStream_.reset();
    FreeMemory(escapeBuffer_);
}

RGDPort* RWinPrinter::StartJob() {
    HDC dc = dialog_.hDC;
    DOCINFOA info{sizeof(DOCINFOA), kJobName, nullptr, nullptr, 0};
    if (!dc || StartDocA(dc, &info) <= 0) RaiseFailure(kFailIO);
    HWND active = GetActiveWindow();
    // Any active window other than the frame is remembered, to be activated again when the job
    // ends.
    windowToReactivate_ = active != GetFrameWindow() ? active : nullptr;
    if (StartPage(dc) <= 0) {
        // The document is already open here, so it is aborted before the failure is raised.
        AbortDoc(dc);
        RaiseFailure(kFailIO);
    }
    delete jobPort_;
    jobPort_ = new RWinGDPort(dc);
    return jobPort_;
}

void RWinPrinter::EndJob() {
    // Bytes still waiting in the buffer belong to the page and must be sent before EndPage.
    if (escapeStream_) {
        escapeStream_->Flush();
        escapeStream_.reset();
    }
    ReactivateWindow();
    bool printed = EndPage(dialog_.hDC) > 0;
    // EndDoc stands first in the condition so that it runs even when EndPage failed; the job
    // counts as printed only if both succeed.
    printed = EndDoc(dialog_.hDC) > 0 && printed;
    delete jobPort_;
    jobPort_ = nullptr;
    // A job whose file could not be written is a failure, not a printed page.
    if (!printed) RaiseFailure(kFailIO);
}

// The document goes, and with it the file of its pages so far; the escape data are
// dropped unsent.
void RWinPrinter::AbortJob() {
    escapeStream_.reset();
    ReactivateWindow();
    AbortDoc(dialog_.hDC);
    delete jobPort_;
    jobPort_ = nullptr;
}

void RWinPrinter::ReactivateWindow() {
    // The window may have been closed while the job ran.
    if (windowToReactivate_ && IsWindow(windowToReactivate_)) {
        SetActiveWindow(windowToReactivate_);
        UpdateWindow(windowToReactivate_);
    }
    windowToReactivate_ = nullptr;
}

RStream* RWinPrinter::OpenEscapeStream() {
    // The printer keeps ownership, and the pointer is good until the job ends or another stream is
    // opened. Opening another drops what the earlier one had not flushed, as both use the same
    // buffer.
    escapeStream_ = std::make_unique<RPrinterEscapeStream>(this, escapeBuffer_, kEscapeBufferSize);
    return escapeStream_.get();
}

RGDPort* RWinPrinter::GetJobPort() {
    return jobPort_;
}

bool RWinPrinter::SupportsEPSPrinting() {
    if (!dialog_.hDC) return false;
    // QUERYESCSUPPORT takes the number of the escape in question as its input and answers nonzero
    // when the driver has it.
    int16_t query = EPSPRINTING;
    return int16_t(Escape(dialog_.hDC, QUERYESCSUPPORT, sizeof query,
                          reinterpret_cast<LPCSTR>(&query), nullptr)) != 0;
}

// Drops the data without a failure when the printer does not support EPS printing.
void RWinPrinter::SendEscapeData(const uint8_t* bytes, int32_t count) {
    if (!SupportsEPSPrinting()) return;
    char work[kEscapeBufferSize + 2];
    while (count > 0) {
        uint16_t part = uint16_t(std::min(count, kEscapeBufferSize));
        // PASSTHROUGH expects a 16-bit byte count ahead of the data, so 100 bytes are sent as a
        // block of 102.
        std::memcpy(work, &part, 2);
        std::memcpy(work + 2, bytes, part);
        Escape(dialog_.hDC, PASSTHROUGH, part + 2, work, nullptr);
        bytes += part;
        count -= part;
    }
}

void RWinPrinter::GetPaperSize(FixedNumber* width, FixedNumber* height) {
    *width = 0x2640000;
    *height = 0x3180000;
    if (!dialog_.hDevNames || !dialog_.hDevMode) return;
    LockedBlock<const DEVMODEA> mode(dialog_.hDevMode);
    // The fields that PaperSizeOfMode reads all lie before dmCopies, so a shorter device mode is
    // enough; a still shorter one leaves letter size.
    if (mode.Holds(offsetof(DEVMODEA, dmCopies))) PaperSizeOfMode(*mode.get(), width, height);
}

// The record's DC, or one made from its settings for the moment.
HDC RWinPrinter::SettingsDC(bool* temporary) {
    *temporary = false;
    // The caller deletes the context only when temporary is set; this one belongs to the record.
    if (dialog_.hDC) return dialog_.hDC;
    LockedBlock<const char> names(dialog_.hDevNames);
    LockedBlock<const DEVMODEA> mode(dialog_.hDevMode);
    if (!names.Holds(sizeof(DEVNAMES)) || !mode.Holds(sizeof(DEVMODEA))) return nullptr;
    auto offsets = reinterpret_cast<const DEVNAMES*>(names.get());
    size_t size = GlobalSize(dialog_.hDevNames);
    // The offsets come from the block itself, so they are checked against its size, and strnlen
    // stops at its end if a name has no terminator.
    if (offsets->wDriverOffset >= size || offsets->wDeviceOffset >= size) return nullptr;
    std::string driver(
        names.get() + offsets->wDriverOffset,
        strnlen(names.get() + offsets->wDriverOffset, size - offsets->wDriverOffset));
    std::string device(
        names.get() + offsets->wDeviceOffset,
        strnlen(names.get() + offsets->wDeviceOffset, size - offsets->wDeviceOffset));
    *temporary = true;
    return CreateDCA(driver.c_str(), device.c_str(), nullptr, mode.get());
}

int32_t RWinPrinter::GetPrintableRect(FixedNumber rect[4]) {
    if (!dialog_.hDevNames || !dialog_.hDevMode) return 0;
    FixedNumber paperWidth, paperHeight;
    GetPaperSize(&paperWidth, &paperHeight);
    bool temporary;
    HDC dc = SettingsDC(&temporary);
    if (!dc) return 0;
    // A printable width of 203 mm is about 575.4 points. On letter paper of 612 that leaves about
    // 18.3 points on the left, with the right edge at about 593.7.
    int32_t deviceWidth = int32_t(GetDeviceCaps(dc, HORZSIZE) * kPointsPerMm);
    int32_t deviceHeight = int32_t(GetDeviceCaps(dc, VERTSIZE) * kPointsPerMm);
    if (temporary) DeleteDC(dc);
    // Centred on the paper; the far edges lie a device size beyond the near ones.
    int32_t top = (paperHeight - deviceHeight) / 2 + 1;
    int32_t left = (paperWidth - deviceWidth) / 2 + 1;
    rect[0] = top;
    rect[1] = left;
    rect[2] = top + deviceHeight;
    rect[3] = left + deviceWidth;
    return 1;
}

int32_t RWinPrinter::GetDeviceCapability() {
    bool temporary;
    HDC dc = SettingsDC(&temporary);
    if (!dc) {
        // Without usable dialog settings the default printer found by the constructor answers
        // instead.
        dc = CreateDCA(driverName_.c_str(), printerName_.c_str(), portName_.c_str(), nullptr);
        temporary = true;
    }
    if (!dc) return 0;
    int32_t resolution = GetDeviceCaps(dc, LOGPIXELSX);
    if (temporary) DeleteDC(dc);
    return resolution;
}

uint32_t RWinPrinter::GetSystemDiskFreeSpace() {
    char folder[MAX_PATH];
    UINT length = GetSystemDirectoryA(folder, sizeof folder);
    // A length of the buffer's size or more means that the path did not fit, and under 2 there is
    // no drive to take.
    if (length < 2 || length >= sizeof folder) return 0;
    char root[] = {folder[0], ':', '\\', 0};
    DWORD sectorsPerCluster, bytesPerSector, freeClusters, totalClusters;
    if (!GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters,
                           &totalClusters))
        return 0;
    // The product is made in 64 bits: 8 sectors of 512 bytes in 2000000 free clusters are
    // 8192000000 bytes, which is answered as the largest 32-bit number.
    uint64_t bytes = uint64_t(sectorsPerCluster) * bytesPerSector * freeClusters;
    return uint32_t(std::min<uint64_t>(bytes, UINT32_MAX));
}

RPrinter* NewPrinter() {
    try {
        return new RWinPrinter;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
