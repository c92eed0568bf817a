// Drawing tokens from outside read into a drawing, with fonts installed so that texts are
// laid out too. Malformed text must end in a failure of the reader's codes; a drawing that
// was read must write tokens that read back with the same paths and segments (empty groups
// and texts without glyphs may vanish).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "drawing2d/drawings/TDrawing.h"
#include "drawing2d/text/FontList.h"
#include "drawing2d/text/FontServices.h"
#include "drawing2d/text/GlyphRecord.h"
#include "drawing2d/text/TextStyle.h"
#include "drawing2d/tokens/DrawingTokenReader.h"
#include "drawing2d/tokens/TDrawingWriter.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/strings/FixedStrings.h"

namespace {

// Two families whose glyphs are a square and, for even codes, a square inside it.
class SquareFonts : public TFontServices {
public:
    bool IsTypeManagerInstalled() override { return false; }
    void EnumerateFontFamilies(FontList& list) override {
        for (const char* name : {"Alpha", "Beta"}) {
            auto* style = new TTextStyle;
            style->SetFontName(RString63(name));
            style->SetFontNumber(static_cast<int16_t>(list.Count() + 1));
            style->SetTechnology(TTextStyle::kTrueType);
            style->AddVariant(0);
            style->AddVariant(1);
            list.InsertFont(list.Count() + 1, style);
        }
    }
    void EnumerateFontVariants(TTextStyle&) override {}
    TTextStyle* ResolveFontName(FontList& list, const RString&) override {
        return list.GetCurrentFont();
    }
    FixedVector2 TraceGlyphOutline(const TGlyphRecord& glyph, const TTextStyle&,
                                   TPathCallbacks& path) override {
        Square(path, 0, 0x80000);
        if (glyph.characterCode % 2 == 0) Square(path, 0x20000, 0x60000);
        return FixedVector2{0xA0000, 0};
    }

private:
    static void Square(TPathCallbacks& path, int32_t low, int32_t high) {
        path.MoveTo(FixedVector2{low, low}, 0);
        path.LineTo(FixedVector2{high, low});
        path.LineTo(FixedVector2{high, high});
        path.LineTo(FixedVector2{low, high});
        path.LineTo(FixedVector2{low, low});
        path.ClosePath();
    }
};

FontList& Fonts() {
    static SquareFonts services;
    static FontList* fonts = [] {
        InstallFontServices(&services);
        auto* list = new FontList;
        BuildFontList(*list);
        return list;
    }();
    return *fonts;
}

std::string Written(const TDrawing& drawing) {
    TaggedText::ResetSettings(false);
    RMemoryStream stream;
    WriteDrawingTokens(stream, &drawing);
    std::string text(static_cast<size_t>(stream.GetOffset()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

// The written text read back from its "{", as an owner hands it over.
TDrawing* ReadBack(const std::string& text) {
    std::string block = text.substr(text.find('{'));
    RMemoryStream stream(block.data(), static_cast<int32_t>(block.size()), RStream::kReadable);
    TaggedText::ResetSettings(false);
    return ReadDrawingTokens(stream, Fonts(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A memory stream of size 0 takes its bytes as NUL-terminated text.
    if (size == 0 || size > 65536) return 0;
    FontList& fonts = Fonts();
    TDrawing* drawing = nullptr;
    RMemoryStream stream(const_cast<uint8_t*>(data), static_cast<int32_t>(size),
                         RStream::kReadable);
    TaggedText::ResetSettings(false);
    Guarded({kFailGeneral, kFailStringTooLong, kFailIO, kFailEndOfFile, kFailStreamNoNumber,
             kFailFixedOverflow, 1013, 1019},
            [&] { drawing = ReadDrawingTokens(stream, fonts, nullptr); });
    if (drawing == nullptr) return 0;
    Guarded({}, [&] {
        TDrawing* again = ReadBack(Written(*drawing));
        if (again->CountShapes() != drawing->CountShapes() ||
            again->CountSegments() != drawing->CountSegments())
            std::abort();
        delete again;
    });
    delete drawing;
    return 0;
}
