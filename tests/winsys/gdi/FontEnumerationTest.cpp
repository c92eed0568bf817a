#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/winsys/GdiTestSupport.h"

namespace {

struct Face {
    std::string family;
    LONG weight;
    bool italic;
    DWORD type;
    UINT em;
};

int Collect(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type, LPARAM data) {
    auto* faces = reinterpret_cast<std::vector<Face>*>(data);
    faces->push_back({font->lfFaceName, font->lfWeight, font->lfItalic != 0, type,
                      static_cast<const NEWTEXTMETRICA*>(metrics)->ntmSizeEM});
    return 1;
}

std::vector<Face> Enumerate(HDC dc, const char* family) {
    std::vector<Face> faces;
    EnumFontFamiliesA(dc, family, Collect, reinterpret_cast<LPARAM>(&faces));
    return faces;
}

// Condensed and light faces form families of their own, as their Windows names say, so a
// family holds only its regular, bold, italic and bold italic faces.
TEST(FontEnumeration, FamiliesGoByTheirWindowsNames) {
    Canvas canvas(8, 8);
    std::vector<std::string> names;
    // The Type Manager's families follow as device fonts.
    for (const Face& face : Enumerate(canvas.dc(), nullptr)) {
        if (face.type == DWORD{DEVICE_FONTTYPE}) continue;
        EXPECT_EQ(face.type, DWORD{TRUETYPE_FONTTYPE});
        names.push_back(face.family);
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    for (const char* expected : {"DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Serif"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;

    std::vector<Face> faces = Enumerate(canvas.dc(), "dejavu sans");
    ASSERT_EQ(faces.size(), 4u);
    int variants = 0;
    for (const Face& face : faces) {
        EXPECT_EQ(face.family, "DejaVu Sans");
        EXPECT_EQ(face.em, 2048u);
        EXPECT_TRUE(face.weight == FW_NORMAL || face.weight == FW_BOLD) << face.weight;
        variants |= 1 << ((face.weight >= 600 ? 1 : 0) | (face.italic ? 2 : 0));
    }
    EXPECT_EQ(variants, 0xF);
    EXPECT_TRUE(Enumerate(canvas.dc(), "No Such Family").empty());
}

TEST(FontEnumeration, EnumerationStopsWhenTheCallbackSaysSo) {
    Canvas canvas(8, 8);
    int calls = 0;
    int result = EnumFontFamiliesA(
        canvas.dc(), nullptr,
        [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM data) {
            ++*reinterpret_cast<int*>(data);
            return 0;
        },
        reinterpret_cast<LPARAM>(&calls));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(calls, 1);
}

// Outline requests make the font at its em square as cell or character height and in a
// character set the face does not cover; the face name still decides.
TEST(FontEnumeration, FontsOfAnyHeightAndCharacterSetKeepTheirFace) {
    Canvas canvas(8, 8);
    for (int height : {2048, -2048, -1, 30000}) {
        HFONT font = CreateFontA(height, 0, 0, 0, FW_BOLD, 1, 0, 0, JOHAB_CHARSET, OUT_TT_PRECIS, 0,
                                 0, 0, "DejaVu Serif");
        HFONT old = SelectObject(canvas.dc(), font);
        char face[LF_FACESIZE] = {};
        GetTextFaceA(canvas.dc(), LF_FACESIZE, face);
        EXPECT_STREQ(face, "DejaVu Serif") << height;
        UINT size = GetOutlineTextMetricsA(canvas.dc(), 0, nullptr);
        std::vector<uint8_t> buffer(size);
        auto* metrics = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer.data());
        ASSERT_EQ(GetOutlineTextMetricsA(canvas.dc(), size, metrics), size) << height;
        EXPECT_EQ(metrics->otmEMSquare, 2048u);
        EXPECT_GE(metrics->otmTextMetrics.tmWeight, 600);
        SelectObject(canvas.dc(), old);
        DeleteObject(font);
    }
}

// At the em square as character height an outline is in font units, and its metrics come
// from the outline: the advance is the font's own.
TEST(FontEnumeration, NativeOutlineSizeThenBytesAgree) {
    Canvas canvas(8, 8);
    HFONT font = CreateFontA(-2048, 0, 0, 0, FW_NORMAL, 0, 0, 0, JOHAB_CHARSET, OUT_TT_PRECIS, 0, 0,
                             0, "DejaVu Sans");
    HFONT old = SelectObject(canvas.dc(), font);
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    for (UINT code : {UINT{'o'}, UINT{0x80}, UINT{0x20AC}, UINT{' '}}) {
        GLYPHMETRICS metrics{};
        DWORD size =
            GetGlyphOutlineA(canvas.dc(), code, GGO_NATIVE, &metrics, 0, nullptr, &identity);
        ASSERT_NE(size, GDI_ERROR) << code;
        std::vector<uint8_t> bytes(size + 8, 0xEE);
        GLYPHMETRICS again{};
        EXPECT_EQ(GetGlyphOutlineA(canvas.dc(), code, GGO_NATIVE, &again, size + 8, bytes.data(),
                                   &identity),
                  size);
        EXPECT_EQ(again.gmCellIncX, metrics.gmCellIncX);
        EXPECT_EQ(bytes[size], 0xEE);
        if (code == ' ') {
            EXPECT_EQ(size, 0u);
            EXPECT_EQ(metrics.gmCellIncX, 651);
        } else {
            EXPECT_GT(size, sizeof(TTPOLYGONHEADER)) << code;
        }
        if (size > 0) {
            EXPECT_EQ(GetGlyphOutlineA(canvas.dc(), code, GGO_NATIVE, &again, size - 1,
                                       bytes.data(), &identity),
                      GDI_ERROR);
        }
    }
    // Byte 0x80 of the code page is the euro sign.
    GLYPHMETRICS byCodePage{}, byUnicode{};
    DWORD a = GetGlyphOutlineA(canvas.dc(), 0x80, GGO_NATIVE, &byCodePage, 0, nullptr, &identity);
    DWORD b = GetGlyphOutlineA(canvas.dc(), 0x20AC, GGO_NATIVE, &byUnicode, 0, nullptr, &identity);
    EXPECT_EQ(a, b);
    EXPECT_EQ(byCodePage.gmCellIncX, 1303);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
}

// Realized fonts are shared and their cache is emptied when it fills up; a font made
// before that is realized again, never left pointing at a freed one.
TEST(FontEnumeration, FontsOutliveTheRealizedFontCache) {
    Canvas canvas(8, 8);
    HFONT kept = CreateFontA(-17, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    HFONT old = SelectObject(canvas.dc(), kept);
    TEXTMETRICA before{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &before));
    for (int height = 1; height <= 80; ++height) {
        HFONT other =
            CreateFontA(-100 - height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
        SelectObject(canvas.dc(), other);
        TEXTMETRICA metrics{};
        GetTextMetricsA(canvas.dc(), &metrics);
        SelectObject(canvas.dc(), kept);
        DeleteObject(other);
    }
    TEXTMETRICA after{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &after));
    EXPECT_EQ(after.tmHeight, before.tmHeight);
    EXPECT_EQ(after.tmAveCharWidth, before.tmAveCharWidth);
    SelectObject(canvas.dc(), old);
    DeleteObject(kept);
}

}  // namespace
