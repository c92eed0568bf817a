#!/usr/bin/env python3
"""Walks a RIFF AVI file with nothing but the standard library, as a reader apart from the
program: checks that every chunk lies inside its parent and prints the first video stream.

    read_avi.py FILE FRAME

Output: a line "FRAMES RATE SCALE WIDTH HEIGHT BITS" (FRAMES counts the stream's frame
chunks in 'movi'; RATE and SCALE are the stream header's), then the rows of frame FRAME
(from 0) from the top, each pixel as six hex digits RRGGBB separated by spaces. Exit
status 1 with the reason on standard error when the file is not a well-formed AVI whose
first video stream holds uncompressed frames of 8, 24 or 32 bits.
"""
import struct
import sys


def fail(reason):
    sys.stderr.write(reason + "\n")
    sys.exit(1)


def chunks(data, start, end):
    """The (id, body start, body end) of each chunk between start and end."""
    at = start
    while at < end:
        if at + 8 > end:
            fail("a chunk header runs past its parent at %d" % at)
        ident = data[at:at + 4]
        size = struct.unpack_from("<I", data, at + 4)[0]
        body = at + 8
        if body + size > end:
            fail("chunk %r at %d runs past its parent" % (ident, at))
        yield ident, body, body + size
        at = body + size + (size & 1)


def lists(data, start, end, kind):
    for ident, body, stop in chunks(data, start, end):
        if ident == b"LIST" and stop - body >= 4 and data[body:body + 4] == kind:
            yield body + 4, stop


def first(found, what):
    for item in found:
        return item
    fail("no " + what)


def video_stream(data, hdrl):
    """The index, stream header and format of the first video stream."""
    for index, (start, end) in enumerate(lists(data, hdrl[0], hdrl[1], b"strl")):
        parts = {ident: (body, stop) for ident, body, stop in chunks(data, start, end)}
        if b"strh" not in parts or b"strf" not in parts:
            fail("a stream without its header or format")
        strh = parts[b"strh"][0]
        if data[strh:strh + 4] == b"vids":
            return index, strh, parts[b"strf"]
    fail("no video stream")


def frame_chunks(data, start, end, tag):
    for ident, body, stop in chunks(data, start, end):
        if ident == b"LIST" and data[body:body + 4] == b"rec ":
            yield from frame_chunks(data, body + 4, stop, tag)
        elif ident[:2] == tag and ident[2:] in (b"db", b"dc"):
            yield ident, body, stop


def rows(data, body, stop, width, height, bits, palette):
    row_bytes = (bits * width + 31) // 32 * 4
    if stop - body < row_bytes * height:
        fail("a frame of %d bytes, %d needed" % (stop - body, row_bytes * height))
    lines = []
    for y in range(height):
        row = body + (height - 1 - y) * row_bytes
        pixels = []
        for x in range(width):
            if bits == 8:
                blue, green, red = palette[data[row + x]]
            else:
                at = row + x * (bits // 8)
                blue, green, red = data[at], data[at + 1], data[at + 2]
            pixels.append("%02X%02X%02X" % (red, green, blue))
        lines.append(" ".join(pixels))
    return lines


def main():
    if len(sys.argv) != 3:
        fail("usage: read_avi.py FILE FRAME")
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"AVI ":
        fail("no RIFF AVI signature")
    riff_end = 8 + struct.unpack_from("<I", data, 4)[0]
    if riff_end > len(data):
        fail("the RIFF chunk runs past the file")
    hdrl = first(lists(data, 12, riff_end, b"hdrl"), "header list")
    index, strh, (strf, strf_end) = video_stream(data, hdrl)
    scale, rate = struct.unpack_from("<II", data, strh + 20)
    if strf_end - strf < 40:
        fail("a video format shorter than its bitmap header")
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, strf + 4)
    if width <= 0 or height <= 0 or bits not in (8, 24, 32) or compression != 0:
        fail("frames of %dx%d, %d bits, compression %d" % (width, height, bits, compression))
    palette = []
    if bits == 8:
        count = struct.unpack_from("<I", data, strf + 32)[0] or 256
        if strf + 40 + count * 4 > strf_end:
            fail("a colour table past the format")
        palette = [data[strf + 40 + i * 4:strf + 43 + i * 4] for i in range(count)]
    movi = first(lists(data, 12, riff_end, b"movi"), "movie list")
    frames = list(frame_chunks(data, movi[0], movi[1], b"%02d" % index))
    wanted = int(sys.argv[2])
    if not 0 <= wanted < len(frames):
        fail("no frame %d of %d" % (wanted, len(frames)))
    _, body, stop = frames[wanted]
    if bits == 8 and any(b >= len(palette) for b in data[body:stop]):
        fail("a pixel past the colour table")
    print(len(frames), rate, scale, width, height, bits)
    for line in rows(data, body, stop, width, height, bits, palette):
        print(line)


main()
