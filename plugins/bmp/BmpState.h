/* What the BMP plug-in keeps between the calls of one read or write: the file's layout,
   the band of the host's pixels and a buffer of stored rows. */
#ifndef VELMORA_PLUGINS_BMP_BMPSTATE_H
#define VELMORA_PLUGINS_BMP_BMPSTATE_H

#include "hostapi/PlugInBlocks.h"
#include "plugins/bmp/BmpBitFields.h"
#include "plugins/bmp/BmpHeader.h"
#include "plugins/bmp/BmpRle.h"

enum { kBmpBandRows = 64 };

typedef struct BmpState {
    BmpHeader header;
    BmpFields fields;     /* the channels of 16- and 32-bit pixels */
    BmpRle rle;           /* the coded pixels of a compressed file */
    int32_t fileStride;   /* bytes of a stored row */
    int32_t hostPlanes;   /* planes of the host's pixels */
    int32_t hostRowBytes; /* bytes of a row of the host's pixels */
    int32_t invertBits;   /* a 1-bit file whose palette is black, white */
    int32_t nextRow;      /* reading: the next stored row; writing: the next image row */
    uint8_t* band;
    uint8_t* stored; /* a stored row, or a band of decoded indices */
} BmpState;

/* Hands the host rows top to top + rows - 1 in the band, or no data when rows is 0. */
void BmpOfferBand(FormatBlock* block, const BmpState* state, int32_t top, int32_t rows);

/* Where the stored row of an uncompressed image row lies in the file. */
int64_t BmpRowOffset(const BmpState* state, int32_t row);

/* Reading: the start checks the file and describes the image in the block; each continue
   offers the next band of rows in the order they are stored. */
int16_t BmpReadStart(FormatBlock* block, BmpState* state);
int16_t BmpReadContinue(FormatBlock* block, BmpState* state);

/* Writing: the start writes the headers and asks for the first band of rows, top first;
   each continue writes the band it was given and asks for the next. */
int16_t BmpWriteStart(FormatBlock* block, BmpState* state);
int16_t BmpWriteContinue(FormatBlock* block, BmpState* state);

#endif
