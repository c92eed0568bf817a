/*
 * Draws a shape and wrapped text into a memory context, writes it out as a PNG in the temporary
 * folder and checks that the file exists and starts correctly. The picture itself is not decoded.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/winsys/GdiTestSupport.h"
#include "winsys/gdi/PngWriter.h"

namespace {

TEST(PngWriter, WritesWhatTheDCShows) {
    Canvas canvas(160, 60);
    HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    SelectObject(canvas.dc(), font);
    SelectObject(canvas.dc(), GetStockObject(LTGRAY_BRUSH));
    Ellipse(canvas.dc(), 4, 4, 56, 56);
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT text{60, 4, 156, 56};
    DrawTextA(canvas.dc(), "Drawn &headless, in one bit", -1, &text, DT_WORDBREAK);
    std::string path =
        (std::filesystem::temp_directory_path() / "winsys-gdi-png-test.png").string();
    ASSERT_TRUE(WriteDCPng(path.c_str(), canvas.dc()));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char signature[8] = {};
    EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
    std::fclose(file);
    // These eight bytes open each PNG file by its standard.
    EXPECT_EQ(std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8), 0);
    std::remove(path.c_str());
    // A folder that does not exist must give a plain failure result.
    EXPECT_FALSE(WriteDCPng("/nonexistent-folder/x.png", canvas.dc()));
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

}  // namespace
