/*
 * Answers the system language and code page queries from a single switch between a US English and
 * a Japanese system, so the two always agree.
 */
#include <algorithm>

#include "winsys/api/WinBase.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/system/StateReset.h"

namespace {

constexpr LANGID kUsEnglish = 0x0409;
constexpr LANGID kJapanese = 0x0411;
constexpr UINT kWesternCodePage = 1252;
constexpr UINT kJapaneseCodePage = 932;
// Code page 932's lead bytes: two ranges, then the ending zero pair.
constexpr BYTE kJapaneseLeadBytes[] = {0x81, 0x9F, 0xE0, 0xFC};

bool doubleByte = false;

}  // namespace

void UseDoubleByteSystem(bool on) {
    doubleByte = on;
}

bool IsDoubleByteSystemOn() {
    return doubleByte;
}

void ResetLocale() {
    doubleByte = false;
}

LANGID GetSystemDefaultLangID() {
    return doubleByte ? kJapanese : kUsEnglish;
}

BOOL GetCPInfo(UINT codePage, CPINFO* info) {
    const UINT system = doubleByte ? kJapaneseCodePage : kWesternCodePage;
    // Code page 0 stands for the system's own; any other than the current one is refused, even if
    // the other setting would use it.
    if (info == nullptr || (codePage != 0 && codePage != system)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *info = CPINFO{doubleByte ? 2u : 1u, {'?', 0}, {}};
    // The structure was just zeroed, so the two ranges are followed by their ending zeros.
    if (doubleByte)
        std::copy(std::begin(kJapaneseLeadBytes), std::end(kJapaneseLeadBytes), info->LeadByte);
    return TRUE;
}
