/*
 * Holds one class identifier twice, as binary and text; both must agree.
 */
#include "winsys/video/AviHandler.h"

const CLSID kAviFileHandlerClass = {
    0x5E1A7C40, 0x3B9D, 0x4F21, {0x8C, 0x6E, 0x0A, 0x4D, 0x2B, 0x9F, 0x7E, 0x13}};
const char kAviFileHandlerClassText[] = "{5E1A7C40-3B9D-4F21-8C6E-0A4D2B9F7E13}";
