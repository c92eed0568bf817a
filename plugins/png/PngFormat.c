/* The PNG format plug-in, through libpng. It reads greyscale, palette and RGB files with or
   without alpha, at any bit depth and interlaced or not, and hands them over as 8-bit
   greyscale, indexed, RGB or RGB with a fourth plane for alpha; it writes bitmap,
   greyscale, indexed and RGB images. Its settings (interlacing) live in the revert
   information: the options phase makes them when there are none, a read keeps those of
   the file, and a write uses them. */
#define _XOPEN_SOURCE 700 /* pread and pwrite */

#include <png.h>
#include <setjmp.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "hostapi/PlugInBlocks.h"
#include "plugins/common/SequenceStates.h"

enum {
    kNoError = 0,
    kFormatError = -1,
    kIOError = -36,
    kNoMemory = -108,
    /* Also keeps a read's width and height within int16_t, the type of the block's image size and
       rectangle fields. */
    kLargestSide = 16384,
    kBandRows = 64
};

/* Kept in the revert information; a handle of another size is not ours and is replaced. */
typedef struct PngSettings {
    uint32_t signature; /* 'PNGs' */
    uint8_t interlaced;
    uint8_t reserved[3];
} PngSettings;

#define PNG_SETTINGS_SIGNATURE 0x504E4773u

/* One state serves one read or write sequence. The host carries its address in *data between
   calls, and everything allocated hangs off it, so DestroyState can clean up wherever a libpng
   error jumped out. */
typedef struct PngState {
    png_structp png;
    png_infop info;
    /* Taken from the block's dataFork and not closed here. */
    int descriptor;
    int64_t offset; /* where the next read or write goes */
    /* Tells a failed system call (kIOError) from a damaged file (kFormatError) after a jump. */
    int ioFailed;
    int reading;
    int32_t width;
    int32_t height;
    int32_t rowBytes;
    int32_t planes;
    /* The first row of the band in hand: the next to hand over in a read, the first the host is
       filling in a write. */
    int32_t nextRow;
    int interlaced;
    uint8_t* pixels; /* one band, or the whole image of an interlaced file */
    png_bytepp rows; /* the rows of a whole image; kept here, since libpng may jump out */
} PngState;

/* Reads at the state's own offset, which calloc starts at 0, so the descriptor's file position is
   neither used nor moved. */
static void ReadData(png_structp png, png_bytep bytes, size_t size) {
    PngState* state = png_get_io_ptr(png);
    ssize_t got = pread(state->descriptor, bytes, size, (off_t)state->offset);
    if (got < 0 || (size_t)got != size) {
        /* Only a negative result is an I/O failure. Fewer bytes than asked, say 3 of 8, means the
           file ended early and is reported as a format error. */
        state->ioFailed = got < 0;
        png_error(png, "short read");
    }
    state->offset += got;
}

static void WriteData(png_structp png, png_bytep bytes, size_t size) {
    PngState* state = png_get_io_ptr(png);
    ssize_t put = pwrite(state->descriptor, bytes, size, (off_t)state->offset);
    if (put < 0 || (size_t)put != size) {
        state->ioFailed = 1;
        png_error(png, "short write");
    }
    state->offset += put;
}

/* WriteData hands its bytes straight to pwrite, so nothing is held back here to flush. */
static void FlushData(png_structp png) {
    (void)png;
}

/* Errors end in the plug-in's jump point without a word; warnings are dropped. */
static void Fail(png_structp png, png_const_charp message) {
    (void)message;
    /* Lands in the setjmp of the Start or Continue call now running, with png_error never
       returning to its caller. */
    png_longjmp(png, 1);
}

static void Quiet(png_structp png, png_const_charp message) {
    (void)png;
    (void)message;
}

static void DestroyState(void* kept) {
    PngState* state = kept;
    if (state->png != NULL) {
        /* libpng has a separate destroyer for each kind of structure, so Start sets this flag
           before it creates one. */
        if (state->reading)
            png_destroy_read_struct(&state->png, &state->info, NULL);
        else
            png_destroy_write_struct(&state->png, &state->info);
    }
    free(state->pixels);
    free(state->rows);
    free(state);
}

static void FreeState(PlugInData* data) {
    ReleaseSequenceState((void*)*data);
    *data = 0;
}

/* Gives a pointer into the handle's own data, valid only as long as the handle is, or NULL unless
   both the size and the signature match. */
static const PngSettings* SettingsIn(PlugInHandle handle) {
    if (handle == NULL || handle->size != sizeof(PngSettings)) return NULL;
    const PngSettings* settings = handle->data;
    return settings->signature == PNG_SETTINGS_SIGNATURE ? settings : NULL;
}

/* Stores the settings in the revert information, making a handle when there is none of
   ours. */
static int16_t KeepSettings(FormatBlock* block, uint8_t interlaced) {
    if (SettingsIn(block->revertInfo) == NULL) {
        /* Without a way to make handles the settings are dropped and the call still succeeds, so
           an image can be read all the same. */
        if (block->newHandle == NULL) return kNoError;
        PlugInHandle handle = block->newHandle(sizeof(PngSettings));
        /* The new handle is made before the old one goes, so running out of memory leaves the
           revert information as it was. */
        if (handle == NULL) return kNoMemory;
        if (block->revertInfo != NULL && block->disposeHandle != NULL)
            block->disposeHandle(block->revertInfo);
        block->revertInfo = handle;
    }
    PngSettings settings = {PNG_SETTINGS_SIGNATURE, interlaced, {0, 0, 0}};
    memcpy(block->revertInfo->data, &settings, sizeof settings);
    return kNoError;
}

/* Describes the band that starts at nextRow, with rows pointing at its first row: filled pixels in
   a read, space for the host to fill in a write. NULL data and an empty rectangle mean no band is
   left. An image of 150 rows goes as 0-64, 64-128 and 128-150, then nothing. */
static void OfferBand(FormatBlock* block, PngState* state, uint8_t* rows) {
    int32_t count = state->height - state->nextRow;
    if (count > kBandRows) count = kBandRows;
    if (count <= 0) {
        block->data = NULL;
        memset(&block->rect, 0, sizeof block->rect);
        return;
    }
    block->data = rows;
    block->rect.top = (int16_t)state->nextRow;
    block->rect.left = 0;
    block->rect.bottom = (int16_t)(state->nextRow + count);
    block->rect.right = (int16_t)state->width;
    block->firstPlane = 0;
    block->lastPlane = (int16_t)(state->planes - 1);
    /* Samples are interleaved, one byte each. In a bitmap this stays 1 though eight pixels share a
       byte; rowBytes gives the true row length. */
    block->columnBytes = (int16_t)state->planes;
    block->rowBytes = state->rowBytes;
    block->planeBytes = 1;
}

/* Points the row list at the rows of the whole image. */
static int PointRows(PngState* state) {
    state->rows = malloc(sizeof(png_bytep) * (size_t)state->height);
    if (state->rows == NULL) return 0;
    for (int32_t row = 0; row < state->height; ++row)
        state->rows[row] = state->pixels + (size_t)row * (size_t)state->rowBytes;
    return 1;
}

/* Rows in the band at nextRow, 0 once all are through. It must be asked before nextRow moves on. */
static int32_t BandCount(const PngState* state) {
    int32_t count = state->height - state->nextRow;
    return count > kBandRows ? kBandRows : count;
}

/* ---- Reading ---- */

static int16_t StartReading(FormatBlock* block, PngState* state) {
    png_structp png = state->png;
    png_infop info = state->info;
    /* Set before the header is read, so that libpng itself refuses a larger image. */
    png_set_user_limits(png, kLargestSide, kLargestSide);
    png_set_read_fn(png, state, ReadData);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bits = 0, colour = 0, interlace = 0;
    /* These describe the file as stored; the conversions requested below do not change them. */
    png_get_IHDR(png, info, &width, &height, &bits, &colour, &interlace, NULL, NULL);
    if (bits == 16) png_set_scale_16(png);
    /* Gives each 1, 2 or 4-bit sample a byte of its own. Palette indexes keep their values, while
       greys are also stretched to the full range below: a 2-bit grey of 1 becomes 85. */
    if (bits < 8) png_set_packing(png);
    if (colour == PNG_COLOR_TYPE_GRAY && bits < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_strip_alpha(png);
    state->interlaced = interlace != PNG_INTERLACE_NONE;
    /* Must be asked for before png_read_update_info, which fixes the row layout that
       png_read_image later works with. */
    if (state->interlaced) png_set_interlace_handling(png);

    /* The palette colour type has the colour bit set as well, so it is tested first; otherwise
       indexed files would be taken for RGB. */
    block->imageMode = colour == PNG_COLOR_TYPE_PALETTE  ? kPlugInModeIndexed
                       : (colour & PNG_COLOR_MASK_COLOR) ? kPlugInModeRGB
                                                         : kPlugInModeGrey;
    state->planes = colour == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : colour == PNG_COLOR_TYPE_RGB ? 3 : 1;
    if (colour == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = NULL;
        int count = 0;
        if (png_get_PLTE(png, info, &palette, &count) == 0) return kFormatError;
        /* Entries past the file's own palette keep what the tables held before. */
        for (int i = 0; i < count && i < 256; ++i) {
            block->redTable[i] = palette[i].red;
            block->greenTable[i] = palette[i].green;
            block->blueTable[i] = palette[i].blue;
        }
    }
    png_read_update_info(png, info);
    state->width = (int32_t)width;
    state->height = (int32_t)height;
    state->rowBytes = state->width * state->planes;
    /* The buffer is sized from rowBytes but libpng fills rows by its own count, so the two must
       agree or rows would overrun it. An RGB row with alpha, 100 pixels wide, must come to 400
       bytes. */
    if (png_get_rowbytes(png, info) != (size_t)state->rowBytes) return kFormatError;
    size_t rows = state->interlaced ? (size_t)state->height : kBandRows;
    state->pixels = malloc((size_t)state->rowBytes * rows);
    if (state->pixels == NULL) return kNoMemory;
    block->imageWidth = (int16_t)state->width;
    block->imageHeight = (int16_t)state->height;
    block->depth = 8;
    block->planes = (int16_t)state->planes;
    block->data = NULL;
    return KeepSettings(block, (uint8_t)state->interlaced);
}

/* libpng decodes rows strictly in file order, so each call carries on where the last band ended. */
static void ReadRows(PngState* state, uint8_t* target, int32_t count) {
    for (int32_t row = 0; row < count; ++row)
        png_read_row(state->png, target + (size_t)row * (size_t)state->rowBytes, NULL);
}

/* An interlaced file is read whole at the first band, since every pass covers every row. */
static int16_t ContinueReading(FormatBlock* block, PngState* state) {
    if (state->interlaced) {
        if (state->nextRow == 0) {
            if (!PointRows(state)) return kNoMemory;
            png_read_image(state->png, state->rows);
        }
        OfferBand(block, state, state->pixels + (size_t)state->nextRow * state->rowBytes);
    } else {
        /* The one band buffer is used again each time, so the host must be done with a band before
           it asks for the next. */
        ReadRows(state, state->pixels, BandCount(state));
        OfferBand(block, state, state->pixels);
    }
    /* Moves on only after the band is offered, since OfferBand and BandCount both work from
       nextRow. */
    state->nextRow += BandCount(state);
    return kNoError;
}

/* ---- Writing ---- */

static int16_t StartWriting(FormatBlock* block, PngState* state) {
    int32_t mode = block->imageMode;
    int colour = 0, bits = 8;
    switch (mode) {
        case kPlugInModeBitmap:
            if (block->depth != 1) return kFormatError;
            colour = PNG_COLOR_TYPE_GRAY;
            bits = 1;
            break;
        case kPlugInModeGrey:
        case kPlugInModeIndexed:
            if (block->depth != 8) return kFormatError;
            colour = mode == kPlugInModeGrey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_PALETTE;
            break;
        case kPlugInModeRGB:
            /* More than three planes are accepted, but OfferBand asks only for planes 0 to 2, so
               the rest are not written. */
            if (block->depth != 8 || block->planes < 3) return kFormatError;
            colour = PNG_COLOR_TYPE_RGB;
            break;
        default:
            return kFormatError;
    }
    if (block->imageWidth <= 0 || block->imageHeight <= 0) return kFormatError;
    state->width = block->imageWidth;
    state->height = block->imageHeight;
    state->planes = mode == kPlugInModeRGB ? 3 : 1;
    /* Bitmap rows are packed and rounded up to whole bytes: 10 pixels take 2 bytes, against 30 in
       RGB. */
    state->rowBytes = bits == 1 ? (state->width + 7) / 8 : state->width * state->planes;
    const PngSettings* settings = SettingsIn(block->revertInfo);
    /* Without settings of ours the file is written without interlacing. */
    state->interlaced = settings != NULL && settings->interlaced;

    png_structp png = state->png;
    png_set_write_fn(png, state, WriteData, FlushData);
    png_set_IHDR(png, state->info, (png_uint_32)state->width, (png_uint_32)state->height, bits,
                 colour, state->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (mode == kPlugInModeIndexed) {
        png_color palette[256];
        for (int i = 0; i < 256; ++i) {
            palette[i].red = block->redTable[i];
            palette[i].green = block->greenTable[i];
            palette[i].blue = block->blueTable[i];
        }
        png_set_PLTE(png, state->info, palette, 256);
    }
    png_write_info(png, state->info);
    if (mode == kPlugInModeBitmap) png_set_invert_mono(png); /* a set bit is black */
    /* An interlaced file is written whole once the last band has come. */
    size_t rows = state->interlaced ? (size_t)state->height : kBandRows;
    state->pixels = malloc((size_t)state->rowBytes * rows);
    if (state->pixels == NULL) return kNoMemory;
    /* The first band is requested here, so the host has filled it by the first continue. */
    OfferBand(block, state, state->pixels);
    return kNoError;
}

/* Takes in the band the host has just filled, which is the one last offered, then offers the next.
   Plain rows go to libpng at once; interlaced ones stay in the buffer, because each pass draws on
   rows from the whole image. */
static int16_t ContinueWriting(FormatBlock* block, PngState* state) {
    int32_t count = BandCount(state);
    if (!state->interlaced) {
        for (int32_t row = 0; row < count; ++row)
            png_write_row(state->png, state->pixels + (size_t)row * (size_t)state->rowBytes);
    }
    state->nextRow += count;
    if (state->interlaced && state->nextRow >= state->height) {
        if (!PointRows(state)) return kNoMemory;
        png_write_image(state->png, state->rows);
    }
    /* Writes the closing chunk, without which the PNG would be incomplete. */
    if (state->nextRow >= state->height) png_write_end(state->png, NULL);
    OfferBand(block, state,
              state->interlaced ? state->pixels + (size_t)state->nextRow * state->rowBytes
                                : state->pixels);
    return kNoError;
}

/* ---- The entry ---- */

static int16_t Start(FormatBlock* block, PlugInData* data, int reading) {
    /* Drops a state left by an earlier sequence and sets *data to 0, so a failure before the new
       state is stored leaves no stale pointer. */
    FreeState(data);
    PngState* state = calloc(1, sizeof *state);
    if (state == NULL) return kNoMemory;
    if (!KeepSequenceState(state, DestroyState)) {
        /* The state was not taken into keeping, so it is freed directly; it owns nothing yet. */
        free(state);
        return kNoMemory;
    }
    *data = (PlugInData)state;
    state->reading = reading;
    state->descriptor = block->dataFork;
    state->png = reading ? png_create_read_struct(PNG_LIBPNG_VER_STRING, NULL, Fail, Quiet)
                         : png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, Fail, Quiet);
    if (state->png == NULL) return kNoMemory;
    state->info = png_create_info_struct(state->png);
    if (state->info == NULL) return kNoMemory;
    /* The local state pointer does not change after this point, so it still holds its value after
       a jump. What was built so far is released by the entry, which frees the state on an error. */
    if (setjmp(png_jmpbuf(state->png))) return state->ioFailed ? kIOError : kFormatError;
    return reading ? StartReading(block, state) : StartWriting(block, state);
}

static int16_t Continue(FormatBlock* block, PlugInData* data) {
    PngState* state = (PngState*)*data;
    /* The value comes back through the host, so it is checked before use. After a failed call it
       is 0, and a further continue answers kFormatError. */
    if (state == NULL || !IsSequenceState(state)) return kFormatError;
    /* The jump point set by an earlier call ended when that call returned, so each call sets its
       own before using libpng. */
    if (setjmp(png_jmpbuf(state->png))) return state->ioFailed ? kIOError : kFormatError;
    /* The direction comes from the state, not from the selector, so both continue selectors can
       share this function. */
    return state->reading ? ContinueReading(block, state) : ContinueWriting(block, state);
}

__attribute__((visibility("default"))) void ENTRYPOINT1(int32_t selector, void* parameters,
                                                        PlugInData* data, int16_t* result) {
    FormatBlock* block = (FormatBlock*)parameters;
    int16_t error = kNoError;
    switch ((int16_t)selector) {
        case kFormatReadStart:
            error = Start(block, data, 1);
            break;
        case kFormatWriteStart:
            error = Start(block, data, 0);
            break;
        case kFormatReadContinue:
        case kFormatWriteContinue:
            error = Continue(block, data);
            break;
        case kFormatReadFinish:
        case kFormatWriteFinish:
            FreeState(data);
            break;
        case kFormatOptionsStart:
            block->data = NULL;
            /* Settings already there, such as those kept from a read, are left alone; new ones
               start without interlacing. */
            if (SettingsIn(block->revertInfo) == NULL) error = KeepSettings(block, 0);
            break;
        case kFormatEstimateStart:
            block->data = NULL;
            break;
        default:
            break;
    }
    /* An error ends the sequence at once, without waiting for a finish call. */
    if (error != kNoError) FreeState(data);
    *result = error;
}
