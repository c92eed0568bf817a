#include "platform/fonts/TypeManager.h"

#include <cstring>

#include "winsys/api/WinBase.h"

namespace {

constexpr const char* kFlatThunkEntries[] = {
    "FT_Exit12",          "FT_Exit16",
    "FT_Exit20",          "FT_Exit24",
    "FT_Exit36",          "FT_Exit48",
    "FT_Prolog",          "FT_Thunk",
    "QT_Thunk",           "SMapLS",
    "SMapLS_IP_EBP_8",    "SMapLS_IP_EBP_12",
    "SMapLS_IP_EBP_16",   "SMapLS_IP_EBP_20",
    "SMapLS_IP_EBP_24",   "SMapLS_IP_EBP_28",
    "SMapLS_IP_EBP_36",   "SMapLS_IP_EBP_40",
    "SUnMapLS",           "SUnMapLS_IP_EBP_8",
    "SUnMapLS_IP_EBP_12", "SUnMapLS_IP_EBP_16",
    "SUnMapLS_IP_EBP_20", "SUnMapLS_IP_EBP_24",
    "SUnMapLS_IP_EBP_28", "SUnMapLS_IP_EBP_36",
    "SUnMapLS_IP_EBP_40",
};

constexpr size_t kPointBytes = 8;

uint32_t ReadLittle32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

FixedVector2 ReadPoint(const uint8_t* bytes) {
    return FixedVector2{static_cast<int32_t>(ReadLittle32(bytes)),
                        static_cast<int32_t>(ReadLittle32(bytes + 4))};
}

size_t RecordSize(uint32_t type) {
    switch (type) {
        case kATMClosePath:
            return 4;
        case kATMCurveTo:
            return 4 + 3 * kPointBytes;
        case kATMLineTo:
        case kATMMoveTo:
            return 4 + kPointBytes;
        default:
            return 0;
    }
}

}  // namespace

// The 16-bit KERNEL that the layer would go on to find exists only on systems whose
// KERNEL32 has the flat-thunk helpers, so a KERNEL32 without them ends the search.
bool InitThunkLayer() {
    HMODULE kernel = GetModuleHandleA("KERNEL32");
    if (kernel == nullptr) return false;
    for (const char* name : kFlatThunkEntries) {
        if (GetProcAddress(kernel, name) == nullptr) return false;
    }
    return false;
}

// The Type Manager's module and entries are bound through the thunk layer, and it is
// running when its ATMIsUp says so; a layer that cannot start leaves nothing to bind.
bool InitializeATM() {
    if (!InitThunkLayer()) {
        ShutdownATM();
        return false;
    }
    return true;
}

// Nothing was ever loaded: no outline stub block exists.
int16_t ShutdownATM() {
    return kATMNotLoaded;
}

int32_t ATMFontIsAvailable(const char*, int32_t, bool, bool, bool, int32_t* isATM) {
    if (isATM != nullptr) *isATM = 0;
    return 0;
}

// Without a loaded Type Manager there is no outline entry to call.
int16_t GetATMOutline(HDC, uint16_t, const ATMFixedMatrix&, ATMMoveToProc, ATMLineToProc,
                      ATMCurveToProc, ATMClosePathProc, void*) {
    return kATMNotLoaded;
}

int16_t WalkOutlineRecords(const ATMOutlineBuffer& buffer, ATMMoveToProc moveTo,
                           ATMLineToProc lineTo, ATMCurveToProc curveTo, ATMClosePathProc closePath,
                           void* user) {
    if (!moveTo || !lineTo || !curveTo || !closePath) return kATMMissingCallback;
    size_t at = 0;
    while (at < buffer.writePosition) {
        const uint8_t* record = buffer.bytes + at;
        size_t left = buffer.writePosition - at;
        if (left < 4) return kATMRefused;
        uint32_t type = ReadLittle32(record);
        size_t size = RecordSize(type);
        if (size == 0 || size > left) return kATMRefused;
        bool accepted = true;
        if (type == kATMClosePath) {
            accepted = closePath(user);
        } else if (type == kATMCurveTo) {
            accepted = curveTo(ReadPoint(record + 4), ReadPoint(record + 12),
                               ReadPoint(record + 20), user);
        } else if (type == kATMLineTo) {
            accepted = lineTo(ReadPoint(record + 4), user);
        } else {
            accepted = moveTo(ReadPoint(record + 4), user);
        }
        if (!accepted) return kATMRefused;
        at += size;
    }
    return 0;
}
