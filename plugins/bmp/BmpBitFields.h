/* Pixels of 16 and 32 bits whose channels are fields of the pixel given by masks: each
   field is one run of bits, widened or scaled to 8 bits. */
#ifndef VELMORA_PLUGINS_BMP_BMPBITFIELDS_H
#define VELMORA_PLUGINS_BMP_BMPBITFIELDS_H

#include <stdint.h>

typedef struct BmpField {
    uint32_t shift;
    uint32_t bits;
    uint32_t largest; /* the field's largest value; 0 for a channel the pixel lacks */
} BmpField;

/* Red, green, blue and alpha. */
typedef struct BmpFields {
    BmpField channel[4];
} BmpFields;

/* The fields of masks red, green, blue and alpha in a pixel of bits bits. Red, green and
   blue need bits; alpha may have none. A mask without bits where one is needed, with bits
   apart or outside the pixel is kBmpBadMask. */
int16_t BmpMakeFields(const uint32_t masks[4], int32_t bits, BmpFields* fields);

/* Channel c of a pixel, 0 to 255. */
uint8_t BmpFieldValue(const BmpFields* fields, int32_t c, uint32_t pixel);

#endif
