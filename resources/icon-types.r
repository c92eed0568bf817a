// Layouts of the icon resources. They live apart from types.r so that files which write
// icons as plain hex data (malformed ones for the readers' tests among them) stay valid.

include "types.r";

// Icons. One-bit images hold 4 bytes a row for 32 pixels (2 for 16), the leftmost pixel in
// the most significant bit, 1 for black; 8-bit images hold one index of the default colours
// a pixel (0 is white, the background).
type 'ICN#' {
    bytes[128] image;
    bytes[128] mask;
}
type 'ICON' {
    bytes[128] image;
}
type 'SICN' {
    bytes[32] image;
}
type 'icl8' {
    bytes[1024] pixels;
}
type 'ics8' {
    bytes[256] pixels;
}

// A colour icon with a colour table of its own: a pixel map header, the headers of the
// mask and of the one-bit image, their data (height x row bytes each), the colour table
// and the pixel rows. Row bytes carry 0x8000 in the pixel map header.
type 'cicn' {
    int32 baseAddress = 0;
    int16 rowBytes;
    rect bounds;
    int16 version = 0;
    int16 packType = 0;
    int32 packSize = 0;
    int32 hResolution = 0x00480000;
    int32 vResolution = 0x00480000;
    int16 pixelType = 0;
    int16 pixelSize;
    int16 componentCount = 1;
    int16 componentSize;
    int32 planeBytes = 0;
    int32 colorTable = 0;
    int32 reserved = 0;
    int32 maskBase = 0;
    int16 maskRowBytes;
    rect maskBounds;
    int32 iconBase = 0;
    int16 iconRowBytes;
    rect iconBounds;
    int32 iconData = 0;
    bytes mask;
    bytes icon;
    int32 seed = 0;
    int16 flags = 0;
    array colors: count16m1 {
        int16 value;
        int16 red;
        int16 green;
        int16 blue;
    }
    bytes pixels;
}
