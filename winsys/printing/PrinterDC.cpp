/*
 * Puts GDI's printing calls on top of a PrintJob held by a device context. CreatePrinterDC
 * resolves driver, device and mode to a setup and stores a job made from it in a new context. The
 * document calls then find that context again by its handle and forward to the job, turning its
 * results into 1 or SP_ERROR. The job gets the context's dibMap when a page starts, and the map is
 * emptied when the page or document ends or is aborted.
 */
#include "winsys/printing/PrinterDC.h"

#include <cstring>
#include <memory>

#include "winsys/api/WinBase.h"
#include "winsys/gdi/DeviceContext.h"
#include "winsys/printing/PassThrough.h"
#include "winsys/printing/PrintJob.h"

namespace {

// A DC that has no print job counts as an invalid handle, so callers need to test only for null;
// the last error is already set.
DeviceContext* FindPrinterDC(HDC dc) {
    DeviceContext* context = FindDC(dc);
    if (context && context->printer) return context;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

// The number may arrive in 16 or 32 bits, so the size decides: 4 bytes or more are read as
// int32_t, 2 or 3 as int16_t. Null or shorter input gives 0. memcpy is used because input need not
// be aligned.
int QueriedEscape(int inputSize, LPCSTR input) {
    if (!input || inputSize < 2) return 0;
    if (inputSize >= 4) {
        int32_t value;
        std::memcpy(&value, input, 4);
        return value;
    }
    int16_t value;
    std::memcpy(&value, input, 2);
    return value;
}

bool Supports(const PrinterSetup& setup, int escape) {
    if (escape == QUERYESCSUPPORT) return true;
    return setup.passThrough && (escape == PASSTHROUGH || escape == EPSPRINTING);
}

}  // namespace

HDC CreatePrinterDC(LPCSTR driver, LPCSTR device, LPCSTR, const DEVMODEA* mode) {
    PrinterSetup setup;
    if (!FindPrinterSetup(driver, device, mode, &setup)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto context = std::make_unique<DeviceContext>();
    context->dcKind = DcKind::Dib;
    context->printer = std::make_shared<PrintJob>(std::move(setup));
    return NewDC(std::move(context));
}

int StartDocA(HDC dc, const DOCINFOA* info) {
    DeviceContext* context = FindPrinterDC(dc);
    if (!context || !info) return SP_ERROR;
    return context->printer->Start(info->lpszDocName) ? 1 : SP_ERROR;
}

int StartPage(HDC dc) {
    DeviceContext* context = FindPrinterDC(dc);
    if (!context) return SP_ERROR;
    return context->printer->StartPage(&context->dibMap) ? 1 : SP_ERROR;
}

int EndPage(HDC dc) {
    DeviceContext* context = FindPrinterDC(dc);
    if (!context) return SP_ERROR;
    // The map is emptied before the job ends the page, so the context keeps none for a page that
    // is over.
    context->dibMap = PixelMap{};
    return context->printer->EndPage() ? 1 : SP_ERROR;
}

int EndDoc(HDC dc) {
    DeviceContext* context = FindPrinterDC(dc);
    if (!context) return SP_ERROR;
    context->dibMap = PixelMap{};
    return context->printer->Finish() ? 1 : SP_ERROR;
}

int AbortDoc(HDC dc) {
    DeviceContext* context = FindPrinterDC(dc);
    if (!context || !context->printer->Running()) return SP_ERROR;
    context->dibMap = PixelMap{};
    context->printer->Abort();
    return 1;
}

int Escape(HDC dc, int escape, int inputSize, LPCSTR input, LPVOID) {
    DeviceContext* context = FindPrinterDC(dc);
    if (!context || inputSize < 0) return SP_ERROR;
    const PrinterSetup& setup = context->printer->Setup();
    if (escape == QUERYESCSUPPORT) return Supports(setup, QueriedEscape(inputSize, input)) ? 1 : 0;
    // An unsupported escape answers 0; SP_ERROR is kept for a bad DC or a negative size.
    if (!Supports(setup, escape)) return 0;
    if (escape == EPSPRINTING) return 1;
    return RecordPassThrough(inputSize, input);
}
