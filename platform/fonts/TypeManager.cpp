/*
 * Gets glyph outlines from the 16-bit Type Manager by recording them first and replaying them
 * afterwards. InitializeATM looks up the entries and builds a stub block whose 16-bit callbacks
 * append records to a global buffer; GetATMOutline runs the Type Manager against those callbacks,
 * then WalkOutlineRecords passes the records to the caller's own. The two sides share their state
 * through the header of the stub block, which has room for one outline at a time. ShutdownATM
 * frees the block and resets the state, so that InitializeATM can start again.
 */
#include "platform/fonts/TypeManager.h"

#include <cstring>
#include <vector>

#include "platform/fonts/Thunks16.h"
#include "winsys/api/WinMemory.h"

namespace {

constexpr size_t kPointBytes = 8;

// Built byte by byte, so it works at any alignment.
uint32_t ReadLittle32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

FixedVector2 ReadPoint(const uint8_t* bytes) {
    return FixedVector2{static_cast<int32_t>(ReadLittle32(bytes)),
                        static_cast<int32_t>(ReadLittle32(bytes + 4))};
}

// The size includes the four-byte type: 4 for a close, 12 for a move or line, 28 for a curve. 0
// marks an unknown type, which ends the walk.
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


constexpr const char* kATMEntries[] = {
    "ATMIsUp",          "ATMAddFont",          "ATMBBoxBaseXYShowText", "ATMBeginFontChange",
    "ATMForceFontChange", "ATMEndFontChange",  "ATMEnumFonts",          "ATMEnumMMFonts",
    "ATMFontAvailable", "ATMFontSelected",     "ATMGetFontBBox",        "ATMGetFontPaths",
    "ATMGetMenuName",   "ATMGetOutline",       "ATMGetPostScriptName",  "ATMGetVersion",
    "ATMRemoveFont",    "ATMSelectObject",     "ATMXYShowText",
};
// Positions in kATMEntries, which must change with it if names are added or moved.
constexpr int kIsUp = 0, kFontAvailable = 8, kGetOutline = 13;
constexpr size_t kEntryCount = sizeof kATMEntries / sizeof kATMEntries[0];

// The stub block: its header, then code at fixed offsets.
constexpr DWORD kStubBytes = 540;
// Offsets within the block. The header's last field ends at byte 30, so the code may start at 32,
// and each routine has to fit before the next offset.
constexpr WORD kCapacityRoutine = 32, kClosePathCode = 280, kCurveToCode = 328,
               kLineToCode = 416, kMoveToCode = 480;
// The buffer starts at one step and grows by one step. The room asked for is far above the largest
// record, 28 bytes, so one check before each record is enough.
constexpr DWORD kBufferStep = 32768, kLeastRoom = 1024;

struct TypeManagerState {
    WORD module = 0;
    // 16:16 addresses in the order of kATMEntries; 0 where the module lacks the name.
    DWORD entries[kEntryCount] = {};
    bool ready = false;
    WORD stubHandle = 0;
    WORD stubSelector = 0;
    WORD stubCode = 0;
};

TypeManagerState& ATM() {
    static TypeManagerState state;
    return state;
}

// Header fields by offset: 0 data selector, 2 code selector, 4 GlobalLock, 8 GlobalReAlloc, 12
// buffer capacity, 16 write position, 20 buffer selector, 22 buffer handle, 24 far return, 28
// capacity routine. A handle other than 0 at 22 means an outline is in progress.
uint8_t* StubHeader() {
    return SelectorAddress(ATM().stubSelector, 0, kStubBytes);
}

DWORD Field32(const uint8_t* header, int at) {
    return ReadLittle32(header + at);
}

void PutField32(uint8_t* header, int at, DWORD value) {
    for (int i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

WORD Field16(const uint8_t* header, int at) {
    return static_cast<WORD>(header[at] | header[at + 1] << 8);
}

void PutField16(uint8_t* header, int at, WORD value) {
    header[at] = static_cast<uint8_t>(value);
    header[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The stub's code, run as 16-bit code on the block's code selector. It keeps all its
// state in the block's header, as the code in the block must: the capacity routine grows
// the buffer through KERNEL's GlobalReAlloc and GlobalLock, whose addresses it reads
// there, and each callback appends its record at the write position.
DWORD EnsureCapacity(Arguments16&) {
    uint8_t* header = StubHeader();
    if (header == nullptr) return 0;
    const DWORD capacity = Field32(header, 12), position = Field32(header, 16);
    // At capacity 32768 and position 31748 only 1020 bytes are left, so the buffer grows to 65536.
    if (capacity - position >= kLeastRoom) return 1;
    const WORD handle = Field16(header, 22);
    const DWORD grown = capacity + kBufferStep;
    if (CallCode16(Field32(header, 8), {handle, static_cast<WORD>(grown >> 16),
                                        static_cast<WORD>(grown), GMEM_MOVEABLE}) == 0)
        return 0;
    // A moveable block may land elsewhere when it grows, so it is locked again and its selector
    // stored anew. The header changes only after both calls succeed.
    const DWORD locked = CallCode16(Field32(header, 4), {handle});
    if (locked == 0) return 0;
    PutField32(header, 12, grown);
    PutField16(header, 20, static_cast<WORD>(locked >> 16));
    return 1;
}

DWORD AppendRecord(uint32_t type, Arguments16& points, int pointCount) {
    // Has to run before the position and selector are read, since growing can replace the
    // selector.
    if (CallCode16(DWORD{ATM().stubCode} << 16 | kCapacityRoutine, {}) == 0) return 0;
    uint8_t* header = StubHeader();
    const DWORD position = Field32(header, 16);
    const DWORD size = 4 + 8u * pointCount;
    uint8_t* record = SelectorAddress(Field16(header, 20), position, size);
    if (record == nullptr) return 0;
    PutField32(record, 0, type);
    // Each point is two values, taken in the order the arguments arrive; ReadPoint later reads
    // them back as x, then y.
    for (int i = 0; i < 2 * pointCount; ++i) PutField32(record, 4 + 4 * i, points.Dword());
    // The position moves last, so a record that could not be written is never counted.
    PutField32(header, 16, position + size);
    return 1;
}

// The four callbacks share AppendRecord and differ only in the record type and the number of
// points they take. The first placement that fails stops the rest.
bool PlaceStubCode(WORD code) {
    return PlaceCode16(code, kCapacityRoutine, EnsureCapacity) &&
           PlaceCode16(code, kClosePathCode,
                       [](Arguments16& a) { return AppendRecord(kATMClosePath, a, 0); }) &&
           PlaceCode16(code, kCurveToCode,
                       [](Arguments16& a) { return AppendRecord(kATMCurveTo, a, 3); }) &&
           PlaceCode16(code, kLineToCode,
                       [](Arguments16& a) { return AppendRecord(kATMLineTo, a, 1); }) &&
           PlaceCode16(code, kMoveToCode,
                       [](Arguments16& a) { return AppendRecord(kATMMoveTo, a, 1); });
}

// A far return in the code after ATMIsUp, to the end of its segment.
DWORD FindFarReturn(DWORD isUp) {
    const WORD selector = static_cast<WORD>(isUp >> 16);
    const DWORD limit = SelectorLimit(selector);
    for (DWORD offset = isUp & 0xFFFF; offset < limit; ++offset) {
        uint8_t byte;
        if (!ReadSelectorMemory(selector, offset, &byte, 1)) return 0;
        // 0xCB is the x86 opcode for a far return.
        if (byte == 0xCB) return DWORD{selector} << 16 | offset;
    }
    return 0;
}

bool PrepareOutlineStub(DWORD isUp) {
    TypeManagerState& atm = ATM();
    // A block from an earlier call is used again as it stands.
    if (atm.stubHandle != 0 && StubHeader() != nullptr) return true;
    // Zeroed memory matters: it leaves the buffer handle at 0, so the new block does not look
    // busy.
    const WORD handle = GlobalAlloc16(GMEM_FIXED | GMEM_ZEROINIT, kStubBytes);
    if (handle == 0) return false;
    const WORD selector = static_cast<WORD>(GlobalLock16(handle) >> 16);
    // Code cannot run through a data selector, so the block gets a second one for execution.
    const WORD code = selector ? AllocCodeAlias16(selector) : 0;
    if (code == 0) {
        GlobalFree16(handle);
        return false;
    }
    // Recorded before the steps that can still fail, so that ShutdownATM, which InitializeATM
    // calls after a failure, finds the block and frees it.
    atm.stubHandle = handle;
    atm.stubSelector = selector;
    atm.stubCode = code;
    uint8_t* header = StubHeader();
    PutField16(header, 0, selector);
    PutField16(header, 2, code);
    PutField32(header, 4, GlobalLockEntry16());
    PutField32(header, 8, GlobalReAllocEntry16());
    PutField16(header, 28, kCapacityRoutine);
    const DWORD farReturn = FindFarReturn(isUp);
    if (farReturn == 0) return false;
    PutField32(header, 24, farReturn);
    return PlaceStubCode(code);
}

bool LoadATMEntries() {
    if (!InitThunkLayer()) return false;
    TypeManagerState& atm = ATM();
    // The first of these names that is loaded wins.
    for (const char* name : {"ATM", "ATM32", "ATM16"}) {
        atm.module = GetModuleHandle16(name);
        if (atm.module != 0) break;
    }
    if (atm.module == 0) return false;
    // A missing name does not stop the loading; the functions that use an entry test it for 0
    // themselves.
    for (size_t i = 0; i < kEntryCount; ++i) atm.entries[i] = GetProcAddress16(atm.module, kATMEntries[i]);
    return PrepareOutlineStub(atm.entries[kIsUp]);
}

void PushDword(std::vector<WORD>& words, DWORD value) {
    words.push_back(static_cast<WORD>(value >> 16));
    words.push_back(static_cast<WORD>(value));
}

// Frees the outline buffer, whatever ends the outline.
class OutlineBuffer {
public:
    // Needs a live stub header, which GetATMOutline has checked. If the lock fails, the header
    // stays untouched and valid_ stays false, but the destructor still frees the handle.
    OutlineBuffer() {
        handle_ = GlobalAlloc16(GMEM_MOVEABLE, kBufferStep);
        const DWORD locked = handle_ ? GlobalLock16(handle_) : 0;
        if (locked == 0) return;
        uint8_t* header = StubHeader();
        PutField32(header, 12, kBufferStep);
        PutField32(header, 16, 0);
        PutField16(header, 20, static_cast<WORD>(locked >> 16));
        PutField16(header, 22, handle_);
        valid_ = true;
    }
    ~OutlineBuffer() {
        // Clearing the handle ends the busy state, and doing it before the free means the header
        // never names a freed block.
        if (uint8_t* header = StubHeader()) PutField16(header, 22, 0);
        if (handle_ != 0) GlobalFree16(handle_);
    }
    OutlineBuffer(const OutlineBuffer&) = delete;
    OutlineBuffer& operator=(const OutlineBuffer&) = delete;
    bool Valid() const { return valid_; }

private:
    WORD handle_ = 0;
    bool valid_ = false;
};

}  // namespace

bool InitializeATM() {
    // The order matters: loading binds the thunks, and the entry is tested before it is called.
    // ATMIsUp takes no arguments.
    if (LoadATMEntries() && ATM().entries[kIsUp] != 0 &&
        GetFlatThunks().qtThunk(ATM().entries[kIsUp], nullptr, 0) != 0) {
        ATM().ready = true;
        return true;
    }
    ShutdownATM();
    return false;
}

int16_t ShutdownATM() {
    TypeManagerState& atm = ATM();
    if (atm.stubHandle == 0) return kATMNotLoaded;
    // The buffer lives until the replay ends, so a path callback that calls this function gets
    // kATMBusy and the block stays in place.
    if (const uint8_t* header = StubHeader(); header && Field16(header, 22) != 0) return kATMBusy;
    // The code alias goes before the memory it refers to.
    if (atm.stubCode != 0) FreeSelector16(atm.stubCode);
    GlobalFree16(atm.stubHandle);
    atm = TypeManagerState{};
    return 0;
}

int32_t ATMFontIsAvailable(const char* faceName, int32_t weight, bool italic, bool underline,
                           bool strikeOut, int32_t* isATM) {
    // Set at once, so the caller has a defined answer even when the entry is missing.
    if (isATM != nullptr) *isATM = 0;
    // An entry other than 0 also shows that the thunks are bound, since entries are loaded only
    // after InitThunkLayer succeeds.
    const DWORD entry = ATM().entries[kFontAvailable];
    if (entry == 0) return 0;
    const FlatThunks& thunks = GetFlatThunks();
    // A 16-bit variable, because 16-bit code writes it through the mapped address; it is widened
    // for the caller afterwards.
    WORD answer = 0;
    const DWORD name = thunks.mapLS(const_cast<char*>(faceName));
    const DWORD output = thunks.mapLS(&answer);
    std::vector<WORD> words;
    PushDword(words, name);
    for (int32_t value : {weight, int32_t{italic}, int32_t{underline}, int32_t{strikeOut}})
        words.push_back(static_cast<WORD>(value));
    PushDword(words, output);
    // The prolog, the thunk and the exit helper form one sequence and must stay together in this
    // order.
    thunks.ftProlog();
    const DWORD result = thunks.ftThunk(entry, words.data(), static_cast<DWORD>(words.size()));
    thunks.ftExit24();
    thunks.unMapLS(output);
    thunks.unMapLS(name);
    if (isATM != nullptr) *isATM = answer;
    return static_cast<int32_t>(result);
}

int16_t GetATMOutline(HDC dc, uint16_t character, const ATMFixedMatrix& matrix,
                      ATMMoveToProc moveTo, ATMLineToProc lineTo, ATMCurveToProc curveTo,
                      ATMClosePathProc closePath, void* user) {
    TypeManagerState& atm = ATM();
    const DWORD entry = atm.entries[kGetOutline];
    // Tells a running Type Manager that lacks ATMGetOutline from one that was never set up.
    if (entry == 0) return atm.ready ? kATMNoOutlineEntry : kATMNotLoaded;
    const uint8_t* header = StubHeader();
    if (header == nullptr) return kATMNotLoaded;
    // One header can describe only one buffer, so a nested request, for instance from a path
    // callback, is turned away.
    if (Field16(header, 22) != 0) return kATMBusy;
    // Must outlive the walk at the end, which reads straight from its memory.
    OutlineBuffer buffer;
    if (!buffer.Valid()) return kATMNoBuffer;
    const FlatThunks& thunks = GetFlatThunks();
    // Copied into six consecutive 32-bit values, so that a single mapped address covers the whole
    // matrix.
    int32_t values[6] = {matrix.a.raw, matrix.b.raw, matrix.c.raw, matrix.d.raw, matrix.tx.raw,
                         matrix.ty.raw};
    const DWORD mappedMatrix = thunks.mapLS(values);
    std::vector<WORD> words;
    const auto context = reinterpret_cast<uintptr_t>(dc);
    for (int shift = 48; shift >= 0; shift -= 16) words.push_back(static_cast<WORD>(context >> shift));
    words.push_back(character);
    PushDword(words, mappedMatrix);
    // Far addresses of the stub's routines on its code selector, in the order move, line, curve,
    // close.
    for (WORD code : {kMoveToCode, kLineToCode, kCurveToCode, kClosePathCode})
        PushDword(words, DWORD{atm.stubCode} << 16 | code);
    // The caller's user pointer is not passed here; only the replay uses it, and the stub finds
    // its state in the header.
    PushDword(words, 0);
    const auto result = static_cast<int16_t>(thunks.qtThunk(entry, words.data(),
                                                            static_cast<DWORD>(words.size())));
    thunks.unMapLS(mappedMatrix);
    // None of the caller's callbacks has run yet, so a refusal at this point is reported as a
    // buffer failure. kATMRefused is left for the replay.
    if (result == kATMRefused) return kATMNoBuffer;
    if (result != 0) return result;
    // The selector and position are read only now, because the buffer may have grown and moved
    // during the call.
    header = StubHeader();
    ATMOutlineBuffer records{SelectorAddress(Field16(header, 20), 0, Field32(header, 16)),
                             Field32(header, 16)};
    return WalkOutlineRecords(records, moveTo, lineTo, curveTo, closePath, user);
}

int16_t WalkOutlineRecords(const ATMOutlineBuffer& buffer, ATMMoveToProc moveTo,
                           ATMLineToProc lineTo, ATMCurveToProc curveTo, ATMClosePathProc closePath,
                           void* user) {
    // Checked even for an empty buffer, so a missing callback is reported before any drawing
    // starts.
    if (!moveTo || !lineTo || !curveTo || !closePath) return kATMMissingCallback;
    size_t at = 0;
    while (at < buffer.writePosition) {
        const uint8_t* record = buffer.bytes + at;
        size_t left = buffer.writePosition - at;
        if (left < 4) return kATMRefused;
        uint32_t type = ReadLittle32(record);
        size_t size = RecordSize(type);
        // Stops at an unknown type or a cut-off record; the records before it have already reached
        // the callbacks. A move, a line, a curve and a close take at through 12, 24, 52 and 56.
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
            // Only a move can get here, since RecordSize has ruled out other types.
            accepted = moveTo(ReadPoint(record + 4), user);
        }
        // A callback that answers false ends the walk with the same code as a malformed record.
        if (!accepted) return kATMRefused;
        at += size;
    }
    return 0;
}
