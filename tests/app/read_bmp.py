#!/usr/bin/env python3
"""Reads an uncompressed BMP file with nothing but the standard library, as a reader apart
from the program: checks its headers against the file's size and prints the image.

    read_bmp.py FILE

Output: a line "WIDTH HEIGHT BITS", then one line a row from the top, each pixel as six hex
digits RRGGBB separated by spaces. Exit status 1 with the reason on standard error when the
file is not a well-formed uncompressed BMP of 1, 4, 8, 24 or 32 bits.
"""
import struct
import sys


def fail(reason):
    sys.stderr.write(reason + "\n")
    sys.exit(1)


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 54 or data[:2] != b"BM":
        fail("no BMP signature")
    file_size, _, offset = struct.unpack_from("<IIi", data, 2)
    if file_size != len(data):
        fail("file size %d in the header, %d on disk" % (file_size, len(data)))
    header, width, height, planes, bits, compression, image_size = struct.unpack_from(
        "<IiiHHII", data, 14)
    colours_used = struct.unpack_from("<I", data, 46)[0]
    if header < 40 or planes != 1 or compression != 0:
        fail("header %d, planes %d, compression %d" % (header, planes, compression))
    if bits not in (1, 4, 8, 24, 32) or width <= 0 or height == 0:
        fail("%d x %d at %d bits" % (width, height, bits))
    palette = []
    if bits <= 8:
        count = colours_used or (1 << bits)
        start = 14 + header
        if start + 4 * count > offset:
            fail("the palette runs into the pixels")
        for i in range(count):
            b, g, r, _ = struct.unpack_from("<BBBB", data, start + 4 * i)
            palette.append(r << 16 | g << 8 | b)
    row_bytes = (width * bits + 31) // 32 * 4
    rows = abs(height)
    if offset + row_bytes * rows > len(data):
        fail("the rows run past the end of the file")
    if image_size not in (0, row_bytes * rows):
        fail("image size %d for rows of %d bytes" % (image_size, row_bytes))
    image = []
    for r in range(rows):
        stored = rows - 1 - r if height > 0 else r
        row = data[offset + stored * row_bytes: offset + (stored + 1) * row_bytes]
        pixels = []
        for x in range(width):
            if bits == 24 or bits == 32:
                b, g, r8 = row[x * bits // 8: x * bits // 8 + 3]
                pixels.append(r8 << 16 | g << 8 | b)
            else:
                per_byte = 8 // bits
                value = row[x // per_byte] >> (8 - bits * (x % per_byte + 1)) & ((1 << bits) - 1)
                if value >= len(palette):
                    fail("index %d outside the palette of %d" % (value, len(palette)))
                pixels.append(palette[value])
        image.append(pixels)
    return width, rows, bits, image


def main():
    if len(sys.argv) != 2:
        fail("usage: read_bmp.py FILE")
    width, height, bits, image = read(sys.argv[1])
    print("%d %d %d" % (width, height, bits))
    for pixels in image:
        print(" ".join("%06x" % p for p in pixels))


main()
