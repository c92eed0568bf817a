/*
 * Stores an image map as a path to a bitmap file and reads it back, so that the pixels have to
 * come from that file through the format plug-in. The helpers build the bitmap byte by byte, with
 * the low byte first. The plug-in is installed before the application starts, and the scene maps
 * start after it. The map is deleted before they stop.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "foundation/streams/RFileStream.h"
#include "scene/maps/ImageMap.h"
#include "scene/maps/MapStartup.h"
#include "tests/images/app/ImageApplicationTestSupport.h"

namespace {

using image_app_test::ImageApplicationTest;
using image_app_test::TestImageApplication;

void Put16(std::string& bytes, uint32_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& bytes, uint32_t value) {
    Put16(bytes, value & 0xFFFF);
    Put16(bytes, value >> 16);
}

// A 24-bit bitmap file of one row: red, then blue (rows padded to 4 bytes).
std::string TwoPixelBitmap() {
    // Pixels are stored blue, green, red, so 00 00 FF is red and FF 00 00 is blue. The explicit
    // length keeps the zero bytes, at which a plain C string would end.
    const std::string row = std::string("\x00\x00\xFF\xFF\x00\x00", 6) + std::string(2, '\0');
    std::string file = "BM";
    Put32(file, 14 + 40 + static_cast<uint32_t>(row.size()));
    Put32(file, 0);
    Put32(file, 14 + 40);
    Put32(file, 40);
    Put32(file, 2);
    Put32(file, 1);
    Put16(file, 1);
    Put16(file, 24);
    // The fields so far fill 16 of the header's 40 bytes; six zero words supply the other 24.
    for (int i = 0; i < 6; ++i) Put32(file, 0);
    return file + row;
}

class MapFileTest : public ImageApplicationTest {};

TEST_F(MapFileTest, AMapStoredAsAPathLoadsThroughTheFormatPlugInThatReadsIt) {
    InstallBuiltIn("BmpFormat.so");
    TestImageApplication& application = StartApplication();
    StartSceneMaps();
    std::ofstream(Path("texture.bmp"), std::ios::binary) << TwoPixelBitmap();
    // The stream takes the host path; the map stores the program's form of its file.
    const std::string scene = Path("scenes/a.scn");
    ::mkdir(Path("scenes").c_str(), 0700);
    {
        // The stored map is a single pixel, so a width of 2 after loading proves that the bitmap
        // was read. The scope closes the output stream before the file is opened again.
        TImageMap stored;
        stored.SetCache(application.GetTileCache());
        stored.Allocate(1, 1, 32);
        stored.SetStorageMode(1, Win("texture.bmp").c_str());
        stored.GetOwnParams().rotation = 2;
        RFileStream out(scene.c_str(), RStream::kReadable | RStream::kWritable, 1024, nullptr);
        stored.WriteTo(out);
    }
    RFileStream stream(scene.c_str(), RStream::kReadable, 1024, nullptr);
    auto* map = new TImageMap;
    map->SetCache(application.GetTileCache());
    EXPECT_EQ(RaisedCode([&] { map->ReadAfterToken(stream); }), 0);
    EXPECT_TRUE(map->IsLoaded());
    ASSERT_EQ(map->GetWidth(), 2);
    ASSERT_EQ(map->GetHeight(), 1);
    EXPECT_EQ(map->GetOwnParams().rotation, 2);
    const RGB16 expected[] = {{0xFF00, 0, 0}, {0, 0, 0xFF00}};
    for (int32_t x = 0; x < 2; ++x) {
        map->MoveCursorForRead(x, 0);
        EXPECT_EQ(map->PixelToRGB(map->ReadPixel32()).red >> 8, expected[x].red >> 8) << x;
        map->MoveCursorForRead(x, 0);
        EXPECT_EQ(map->PixelToRGB(map->ReadPixel32()).blue >> 8, expected[x].blue >> 8) << x;
    }
    delete map;
    StopSceneMaps();
}

}  // namespace
