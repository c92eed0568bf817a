/*
 * Settles the bytes a reader has taken with the stream first, then does the one operation its
 * window cannot serve, and answers the window as the stream now shows it.
 */
#include "foundation/streams/WindowReader.h"

WindowReader::Refilled WindowReader::ReadOneByte(RStream& stream, int32_t taken,
                                                 AtDataEnd atEnd) {
    stream.TakeFromWindow(taken);
    int32_t byte = -1;
    // Under kStop the read is skipped only when the stream is at its end and its last count was 0.
    if (atEnd == AtDataEnd::kReadAgain || !stream.AtEnd() || stream.GetLastCount() != 0) {
        uint8_t read = 0;
        stream.Read(&read, 1);
        if (stream.GetLastCount() == 1) byte = read;
    }
    return {byte, WindowOf(stream)};
}

WindowReader::Span WindowReader::PutBackOne(RStream& stream, uint8_t byte) {
    stream.PutBack(byte);
    return WindowOf(stream);
}
