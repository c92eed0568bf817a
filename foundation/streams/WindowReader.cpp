#include "foundation/streams/WindowReader.h"

int32_t WindowReader::Refill() {
    Sync();
    if (atEnd_ == AtDataEnd::kStop && stream_.AtEnd() && stream_.GetLastCount() == 0) return -1;
    uint8_t byte = 0;
    stream_.Read(&byte, 1);
    // The read may have loaded the stream's next buffer, and with it a new window.
    Reload();
    return stream_.GetLastCount() == 1 ? byte : -1;
}
