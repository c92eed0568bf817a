#include "plugins/bmp/BmpBitFields.h"

#include "plugins/bmp/BmpFile.h"

int16_t BmpMakeFields(const uint32_t masks[4], int32_t bits, BmpFields* fields) {
    for (int32_t c = 0; c < 4; ++c) {
        uint32_t mask = masks[c];
        BmpField* field = &fields->channel[c];
        field->shift = 0;
        field->bits = 0;
        field->largest = 0;
        if (mask == 0) {
            if (c < 3) return kBmpBadMask;
            continue;
        }
        if (bits < 32 && mask >> bits != 0) return kBmpBadMask;
        while ((mask >> field->shift & 1) == 0) ++field->shift;
        uint32_t run = mask >> field->shift;
        if ((run & (run + 1)) != 0) return kBmpBadMask; /* not one run of bits */
        field->largest = run;
        while (field->bits < 32 && run >> field->bits != 0) ++field->bits;
    }
    return kBmpNoError;
}

/* Fields of fewer than 8 bits repeat their bits below themselves, so that 0 stays 0 and
   the largest value becomes 255; longer fields are scaled to the nearest value. */
uint8_t BmpFieldValue(const BmpFields* fields, int32_t c, uint32_t pixel) {
    const BmpField* field = &fields->channel[c];
    uint32_t value = pixel >> field->shift & field->largest;
    if (field->bits >= 8)
        return (uint8_t)(((uint64_t)value * 255 + field->largest / 2) / field->largest);
    uint32_t repeated = value << (8 - field->bits);
    for (uint32_t filled = field->bits; filled < 8; filled *= 2) repeated |= repeated >> filled;
    return (uint8_t)repeated;
}
