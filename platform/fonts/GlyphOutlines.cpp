#include "platform/fonts/GlyphOutlines.h"

#include <memory>
#include <optional>

#include "drawing2d/text/TextStyle.h"
#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "platform/fonts/NativeOutline.h"
#include "platform/fonts/SelectedFont.h"
#include "platform/fonts/TypeManager.h"
#include "platform/palette/ScreenPalette.h"

namespace {

constexpr int kProbeHeight = 2048;
constexpr UINT kDefaultEmSquare = 2048;
constexpr UINT kLargestEmSquare = 16384;
// The record and its four names of at most 31 and 63 bytes.
constexpr size_t kOutlineMetricsBytes = sizeof(OUTLINETEXTMETRICA) + 2 * 32 + 2 * 64;
constexpr int16_t kBold = 1;
constexpr int16_t kItalic = 2;

struct FaceRequest {
    char faceName[64];
    int weight;
    bool italic;
};

FaceRequest RequestOf(const TTextStyle& style) {
    FaceRequest request{};
    style.GetFontName().CopyToNulTerminated(request.faceName);
    request.weight = (style.GetStyleFlags() & kBold) ? FW_BOLD : FW_NORMAL;
    request.italic = style.GetStyleFlags() & kItalic;
    return request;
}

struct MemoryRelease {
    void operator()(void* block) const { FreeMemory(block); }
};

// The record fits a small buffer for any face name the system allows, so it is read at
// once, without asking for its size first.
UINT EmSquareOf(HDC dc) {
    alignas(OUTLINETEXTMETRICA) uint8_t bytes[kOutlineMetricsBytes];
    auto* metrics = reinterpret_cast<OUTLINETEXTMETRICA*>(bytes);
    if (GetOutlineTextMetricsA(dc, sizeof bytes, metrics) == 0) return kDefaultEmSquare;
    UINT em = metrics->otmEMSquare;
    return em > 0 && em <= kLargestEmSquare ? em : kDefaultEmSquare;
}

FixedNumber WholeFixed(int32_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) << 16);
}

// The outline at the font's cell height, scaled to the style's size. A buffer the memory
// manager cannot give is a failure: under a frame it raises; without one the allocator
// answers null and nothing is traced.
void TraceTrueTypeOutline(HDC dc, UINT character, const FixedNumber& scale, GLYPHMETRICS* metrics,
                          TPathCallbacks& path) {
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    DWORD size = GetGlyphOutlineA(dc, character, GGO_NATIVE, metrics, 0, nullptr, &identity);
    if (size == GDI_ERROR || static_cast<int32_t>(size) <= 0) return;
    std::unique_ptr<void, MemoryRelease> buffer(AllocateMemory(size));
    if (buffer == nullptr) return RaiseFailure(kFailOutOfMemory);
    DWORD filled =
        GetGlyphOutlineA(dc, character, GGO_NATIVE, metrics, size, buffer.get(), &identity);
    if (filled == GDI_ERROR || filled > size) return;
    TraceNativeOutline(static_cast<const uint8_t*>(buffer.get()), filled, scale, path);
}

}  // namespace

FixedVector2 GetGlyphOutline(const TGlyphRecord& glyph, const TTextStyle& style,
                             TPathCallbacks& path) {
    switch (style.GetTechnology()) {
        case TTextStyle::kTrueType:
            return GetTrueTypeGlyphOutline(glyph, style, path);
        case TTextStyle::kTypeManager:
            return GetTypeManagerGlyphOutline(glyph, style, path);
        default:
            return FixedVector2{};
    }
}

// Both fonts are made with a cell height (positive), the second at the em square, and the
// size over the em square scales the outline to points: the scale the stored texts were
// laid out with, a cell of the em square standing for the style's size. The outline runs
// under a frame of its own so that a failure inside it (memory, the path's own) is
// raised again only after the font and the buffer are released.
FixedVector2 GetTrueTypeGlyphOutline(const TGlyphRecord& glyph, const TTextStyle& style,
                                     TPathCallbacks& path) {
    FaceRequest request = RequestOf(style);
    HDC screen = ScreenPaletteDC();
    UINT em = kDefaultEmSquare;
    {
        SelectedFont probe(screen, kProbeHeight, request.weight, request.italic, OUT_TT_PRECIS,
                           request.faceName);
        if (!probe.Valid()) return FixedVector2{};
        em = EmSquareOf(screen);
    }
    FixedVector2 advance;
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        SelectedFont font(screen, static_cast<int>(em), request.weight, request.italic,
                          OUT_TT_PRECIS, request.faceName);
        if (!font.Valid()) return;
        FixedNumber emSquare = WholeFixed(static_cast<int32_t>(em));
        FixedNumber scale;
        FixedDivide(&scale, &style.size, &emSquare);
        GLYPHMETRICS metrics{};
        TraceTrueTypeOutline(screen, glyph.characterCode, scale, &metrics, path);
        FixedNumber incrementX = WholeFixed(metrics.gmCellIncX);
        FixedNumber incrementY = WholeFixed(metrics.gmCellIncY);
        FixedMultiply(&advance.x, &incrementX, &scale);
        FixedMultiply(&advance.y, &incrementY, &scale);
    });
    if (failure) RaiseFailure(failure->code, failure->message);
    return advance;
}

FixedVector2 GetTypeManagerGlyphOutline(const TGlyphRecord& glyph, const TTextStyle& style,
                                        TPathCallbacks& path) {
    FaceRequest request = RequestOf(style);
    HDC screen = ScreenPaletteDC();
    SelectedFont font(screen, -(style.size.raw >> 16), request.weight, request.italic,
                      OUT_DEFAULT_PRECIS, request.faceName);
    if (!font.Valid()) return FixedVector2{};
    ATMFixedMatrix matrix{style.size, 0, 0, style.size, 0, 0};
    TypeManagerOutlineTrace trace(path);
    // Whatever the outline's answer, what it traced has reached the path already.
    GetATMOutline(screen, glyph.characterCode, matrix, TypeManagerOutlineTrace::MoveTo,
                  TypeManagerOutlineTrace::LineTo, TypeManagerOutlineTrace::CurveTo,
                  TypeManagerOutlineTrace::ClosePath, &trace);
    FixedVector2 advance{};
    INT width = 0;
    if (GetCharWidthA(screen, glyph.characterCode, glyph.characterCode, &width))
        advance.x = WholeFixed(width);
    return advance;
}

bool TypeManagerOutlineTrace::MoveTo(const FixedVector2& point, void* trace) {
    auto* self = static_cast<TypeManagerOutlineTrace*>(trace);
    self->path_.MoveTo(point, 1);
    self->start_ = self->current_ = point;
    return true;
}

bool TypeManagerOutlineTrace::LineTo(const FixedVector2& point, void* trace) {
    auto* self = static_cast<TypeManagerOutlineTrace*>(trace);
    self->path_.LineTo(point);
    self->current_ = point;
    return true;
}

bool TypeManagerOutlineTrace::CurveTo(const FixedVector2& control1, const FixedVector2& control2,
                                      const FixedVector2& end, void* trace) {
    auto* self = static_cast<TypeManagerOutlineTrace*>(trace);
    self->path_.CubicTo(control1, control2, end);
    self->current_ = end;
    return true;
}

bool TypeManagerOutlineTrace::ClosePath(void* trace) {
    auto* self = static_cast<TypeManagerOutlineTrace*>(trace);
    if (self->current_.NotEqual(&self->start_)) self->path_.LineTo(self->start_);
    self->path_.ClosePath();
    return true;
}
