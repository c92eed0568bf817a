#pragma once
#include <cstdint>

// Failure codes raised by the program. Negative values follow the Mac system-error
// convention; the program's own codes are positive. Codes above 32767 are stored as
// their 16-bit two's-complement form.
enum FailureCode : int16_t {
    kNoFailure = 0,
    kFailGeneral = -1,
    kFailBadBlockHeader = -2,
    kFailNotImplemented = -3,
    kFailProcessorFault = -4,
    kFailNullObject = -5,
    kFailStackTooSmall = -6,
    kFailStringTooLong = -7,  // also: frame not removed at the end of a guarded block
    kFailBadIndex = -8,
    kFailIO = -36,
    kFailEndOfFile = -39,
    kFailFileNotFound = -43,
    kFailOutOfMemory = -108,
    kFailUserCancelled = -128,
    kFailUnbalancedNoSwitch = 1000,
    kFailThreadKilled = 1638,
    kFailStreamNoNumber = 17001,
    kFailStreamPosition = 17002,
    kFailStreamPastEnd = 17003,
    kFailStreamDirection = 17004,
    kFailFixedOverflow = 32000,
    kFailClassIDNotRegistered = static_cast<int16_t>(35524 - 65536),
    kFailClassNameNotRegistered = static_cast<int16_t>(35525 - 65536),
    kFailPortNotImplemented = static_cast<int16_t>(35526 - 65536),
    kFailEmptyClassName = -32768,
};

// Message word of the silent cancellation: unwinds like any failure, never reported.
inline constexpr int32_t kSilentCancelMessage = 0x820000;
