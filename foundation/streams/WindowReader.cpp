#include "foundation/streams/WindowReader.h"

int32_t WindowReader::ReadOneByte(RStream& stream, AtDataEnd atEnd) {
    if (atEnd == AtDataEnd::kStop && stream.AtEnd() && stream.GetLastCount() == 0) return -1;
    uint8_t byte = 0;
    stream.Read(&byte, 1);
    return stream.GetLastCount() == 1 ? byte : -1;
}
