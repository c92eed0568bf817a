#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/files/FileTypes.h"
#include "foundation/memory/Memory.h"
#include "images/Image.h"
#include "images/movies/ImageSequenceMovie.h"
#include "images/movies/ImageSequenceUnit.h"
#include "images/movies/ImageSequenceWriter.h"
#include "images/plugins/PlugInRecord.h"
#include "platform/files/Win32FileSpec.h"
#include "tests/images/app/ImageApplicationTestSupport.h"
#include "tests/images/documents/ImageDocumentTestSupport.h"

namespace image_sequence_test {

// Frame n of a test sequence: a small bitmap whose colour tells its number.
inline uint32_t FrameColour(int32_t n) {
    return static_cast<uint32_t>(n * 10 & 0xFF) << 16 | 0x3366;
}

// The image application started with the BMP and PNG plug-ins and the sequence kinds and
// writers installed; sequences are written into the test's folder.
class ImageSequenceTest : public image_app_test::ImageApplicationTest {
protected:
    static constexpr uint32_t kBmpSequence = 0x424D5023;  // 'BMP#'

    void SetUp() override {
        ImageApplicationTest::SetUp();
        InstallBuiltIn("BmpFormat.so");
        InstallBuiltIn("PngFormat.so");
        InstallImageSequences();
        application_ = &StartApplication();
    }

    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> ReadFile(const std::string& name) {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names of the files in the test's folder, hidden ones included.
    std::set<std::string> FilesInFolder() {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path("")))
            if (entry.is_regular_file()) names.insert(entry.path().filename().string());
        return names;
    }
    bool Exists(const std::string& name) { return std::filesystem::exists(Path(name)); }
    // Bitmaps of 4 x 3 pixels named prefix + number (padded to the width) + ".bmp".
    void WriteFrames(const std::string& prefix, int32_t first, int32_t last, int width = 3) {
        for (int32_t n = first; n <= last; ++n) {
            std::string digits = std::to_string(n);
            digits.insert(0, width > static_cast<int>(digits.size()) ? width - digits.size() : 0, '0');
            WriteFile(prefix + digits + ".bmp",
                      image_document_test::BitmapBytes(4, 3, [n](int32_t, int32_t) {
                          return FrameColour(n);
                      }));
        }
    }
    PlugInRecord& Bmp() {
        std::unique_ptr<RFileSpec> file(NewFileSpec());
        file->SetPath(Win("x.bmp").c_str(), false);
        return *application_->FindFormatByExtension(*file);
    }
    TImageSequenceMovie& Kind() {
        return *static_cast<TImageSequenceMovie*>(application_->FindMovieKindByType(kBmpSequence));
    }
    TImageSequenceWriter& Writer() {
        return *static_cast<TImageSequenceWriter*>(application_->FindMovieWriterByType(kBmpSequence));
    }
    std::unique_ptr<TImageSequenceMovie> Open(const std::string& name) {
        std::unique_ptr<TImageSequenceMovie> movie(
            static_cast<TImageSequenceMovie*>(Kind().NewOfSameKind()));
        movie->SetPath(RString255(Win(name).c_str()));
        return movie;
    }
    static uint32_t PixelAt(TImage& image, int32_t x, int32_t y) {
        image.MoveCursorForRead(x, y);
        return image.ReadPixel32() & 0xFFFFFF;
    }
    // The colour of the file's pixel (0, 0), read back through the BMP plug-in.
    uint32_t ColourOfFile(const std::string& name) {
        std::unique_ptr<TImageSequenceMovie> movie = Open(name);
        return PixelAt(*movie->GetCachedFrame(), 0, 0);
    }

    image_app_test::TestImageApplication* application_ = nullptr;
};

}  // namespace image_sequence_test
