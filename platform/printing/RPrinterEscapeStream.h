#pragma once
#include "foundation/streams/RMemoryStream.h"

class RWinPrinter;

// The stream whose bytes go to a PostScript printer untouched. It writes into the
// printer's escape buffer; whenever the buffer is full, and at Flush, the bytes go to the
// printer and writing starts again at position 0, so a stream of any length passes
// through in buffer-sized blocks.
class RPrinterEscapeStream : public RMemoryStream {
public:
    RPrinterEscapeStream(RWinPrinter* printer, void* buffer, int32_t size);

    RStreamLocator* NewLocator() override { return nullptr; }
    void Write(const void* buffer, int32_t count) override;
    void Flush();

protected:
    void Overflow() override { Flush(); }

private:
    RWinPrinter* printer_;
};
