#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/geometry/FixedMath.h"
#include "foundation/geometry/FixedVector.h"
#include "platform/fonts/Thunks16.h"
#include "winsys/api/WinGDI.h"

// The Type Manager serves Type 1 outline fonts from a 16-bit module, reached through the
// thunk layer (Thunks16.h). Outlines come back through a stub block of 16-bit code that
// writes the records into a growing 16-bit buffer, which is then walked. Where the module
// or the layer is missing, every answer below is the one an absent Type Manager gives.
//
// Answers of the outline calls: 0 done, -4 no buffer, -5 ready but without an outline
// entry, -6 not loaded, -8 a callback refused (or a record that cannot be read), -102 a
// missing callback, -227 an outline already in progress. No failure is raised.

constexpr int16_t kATMNoBuffer = -4;
constexpr int16_t kATMNoOutlineEntry = -5;
constexpr int16_t kATMNotLoaded = -6;
constexpr int16_t kATMRefused = -8;
constexpr int16_t kATMMissingCallback = -102;
constexpr int16_t kATMBusy = -227;

// The outline's callbacks; each answers false to stop the outline.
using ATMMoveToProc = bool (*)(const FixedVector2& point, void* user);
using ATMLineToProc = bool (*)(const FixedVector2& point, void* user);
using ATMCurveToProc = bool (*)(const FixedVector2& control1, const FixedVector2& control2,
                                const FixedVector2& end, void* user);
using ATMClosePathProc = bool (*)(void* user);

// The transformation an outline is fetched with, in 16.16: x' = a x + c y + tx,
// y' = b x + d y + ty.
struct ATMFixedMatrix {
    FixedNumber a, b, c, d, tx, ty;
};

// True when the Type Manager is loaded and running.
bool InitializeATM();
// 0 when it stopped, -6 when it was not loaded, -227 while an outline is in progress.
int16_t ShutdownATM();
// The Type Manager's answer for the face and style (isATM set for its own outline fonts);
// 0 when it cannot be asked.
int32_t ATMFontIsAvailable(const char* faceName, int32_t weight, bool italic, bool underline,
                           bool strikeOut, int32_t* isATM);
// Fetches the character's outline through the callbacks; an answer above.
int16_t GetATMOutline(HDC dc, uint16_t character, const ATMFixedMatrix& matrix,
                      ATMMoveToProc moveTo, ATMLineToProc lineTo, ATMCurveToProc curveTo,
                      ATMClosePathProc closePath, void* user);

// The records an outline is collected in, little-endian, each a 32-bit type and its points
// (x, y as 32-bit 16.16 values): 1 close path (4 bytes), 2 curve to with two control
// points and the end point (28), 3 line to (12), 4 move to (12).
enum ATMRecordType : uint32_t {
    kATMClosePath = 1,
    kATMCurveTo = 2,
    kATMLineTo = 3,
    kATMMoveTo = 4,
};
struct ATMOutlineBuffer {
    const uint8_t* bytes = nullptr;
    size_t writePosition = 0;  // the bytes in use
};

// Hands the records to the callbacks in order: 0 at the end of the data, -102 when a
// callback is missing, -8 when a callback answers false or a record has an unknown type or
// does not fit the data that is left.
int16_t WalkOutlineRecords(const ATMOutlineBuffer& buffer, ATMMoveToProc moveTo,
                           ATMLineToProc lineTo, ATMCurveToProc curveTo, ATMClosePathProc closePath,
                           void* user);
