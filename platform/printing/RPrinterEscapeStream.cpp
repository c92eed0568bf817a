/*
 * Collects written bytes in the given buffer and passes full blocks to the printer.
 */
#include "platform/printing/RPrinterEscapeStream.h"

#include <algorithm>

#include "platform/printing/RWinPrinter.h"

RPrinterEscapeStream::RPrinterEscapeStream(RWinPrinter* printer, void* buffer, int32_t size)
    : RMemoryStream(buffer, size, kReadable | kWritable), printer_(printer) {}

void RPrinterEscapeStream::Write(const void* buffer, int32_t count) {
    auto bytes = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        // A full buffer is sent only when more bytes come: with 10 bytes free, writing 30 stores
        // 10, flushes, then stores 20.
        if (cursor_ >= size_) Flush();
        int32_t part = std::min(count, size_ - cursor_);
        RMemoryStream::Write(bytes, part);
        bytes += part;
        count -= part;
    }
}

void RPrinterEscapeStream::Flush() {
    if (cursor_ > 0) printer_->SendEscapeData(start_, cursor_);
    cursor_ = 0;
}
