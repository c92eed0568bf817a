#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "foundation/utilities/ValueRecords.h"
#include "images/Image.h"
#include "images/ImageMemoryManager.h"
#include "images/plugins/AcquireRunner.h"
#include "images/plugins/ExportRunner.h"
#include "platform/toolbox/PlatformModal.h"
#include "platform/windowprocs/CommonMessages.h"
#include "tests/images/plugins/PlugInTestSupport.h"

namespace {

constexpr int32_t kTileBytes = 0x1000;

// The recording plug-in's acquire and export entries run through the host, their
// selectors and what they were handed noted in two files.
class AcquireExportTest : public test_support::PlugInScanTest {
protected:
    void SetUp() override {
        PlugInScanTest::SetUp();
        Install("RecordingFormat.so", "RecordingFormat.so");
        Scan(FourCharCode("8BAM"));
        Scan(FourCharCode("8BEM"));
        ASSERT_EQ(Names(), (test_support::Texts{"RecAcquire2", "RecAcquire3", "RecExport"}));
        ::setenv("VELMORA_RECORDING_LOG", Path("selectors.log").c_str(), 1);
        ::setenv("VELMORA_RECORDING_DUMP", Path("dump.log").c_str(), 1);
        cache_ = new TileCache(&manager_, scratchFolder_, 4, 0x7FFF, kTileBytes);
    }
    void TearDown() override {
        ::unsetenv("VELMORA_RECORDING_LOG");
        ::unsetenv("VELMORA_RECORDING_DUMP");
        ::unsetenv("VELMORA_RECORDING_SCRIPT");
        image_.reset();
        delete cache_;
        PlugInScanTest::TearDown();
    }
    void Script(const std::string& script) {
        ::setenv("VELMORA_RECORDING_SCRIPT", script.c_str(), 1);
        Store("selectors.log", "");
        Store("dump.log", "");
    }
    // The selectors received, separated by spaces.
    std::string Selectors() const {
        std::istringstream log(Load("selectors.log"));
        std::string line, all;
        while (std::getline(log, line)) all += (all.empty() ? "" : " ") + line;
        return all;
    }
    std::optional<CaughtFailure> Acquire(const char* name = "RecAcquire2") {
        image_ = std::make_unique<TImage>();
        return CatchFailure(
            [&] { RunAcquirePlugIn(*Named(name), *image_, cache_, document_, options_); });
    }
    std::optional<CaughtFailure> Export() {
        return CatchFailure(
            [&] { RunExportPlugIn(*Named("RecExport"), *image_, document_, options_); });
    }
    uint32_t Pixel(int32_t x, int32_t y) {
        image_->MoveCursorForRead(x, y);
        return image_->GetDepth() == 32   ? image_->ReadPixel32()
               : image_->GetDepth() == 16 ? image_->ReadPixel16()
                                          : image_->ReadPixel8();
    }
    // A 4 x 2 image of the depth: at 32 bits red, green and blue x * 16 + y * 64 plus 2, 1
    // and 0; at 8 and 16 bits the base; at 1 bit (x + y) odd.
    void MakeImage(int16_t depth) {
        image_ = std::make_unique<TImage>();
        image_->Setup(cache_, 4, 2, RGB16{}, depth, 1);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 4; ++x) {
                image_->MoveCursor(x, y);
                const uint32_t base = static_cast<uint32_t>(x * 16 + y * 64);
                if (depth == 32) {
                    image_->WritePixel32((base + 2) << 16 | (base + 1) << 8 | base);
                } else if (depth == 16) {
                    const uint8_t word[2] = {static_cast<uint8_t>(base), 0};
                    image_->WritePixel(word);
                } else
                    image_->WritePixel8(
                        static_cast<uint8_t>(depth == 1 ? ((x + y) % 2) << 7 : base));
            }
    }

    ImageMemoryManager manager_{"Velmora"};
    TileCache* cache_ = nullptr;
    std::unique_ptr<TImage> image_;
    PlugInDocument document_;
    FormatCallOptions options_;
};

// Prepare only from interface version 3 on; only a failing continue gets a finish, a
// size, mode or band the host refuses none; every failure carries -59235 unless it has its
// own message, and the application is active again afterwards.
TEST_F(AcquireExportTest, AcquireSelectorOrder) {
    struct Case {
        const char* entry;
        const char* script;
        const char* selectors;
        int16_t code;
        int32_t message;
    };
    const Case cases[] = {
        {"RecAcquire2", "", "1 2 2 2 3", 0, 0},
        {"RecAcquire3", "", "4 1 2 2 2 3", 0, 0},
        {"RecAcquire3", "fail=4:5", "4", 5, -59235},
        {"RecAcquire2", "fail=1:9", "1", 9, -59235},
        {"RecAcquire2", "fail=2:7", "1 2 3", 7, -59235},
        {"RecAcquire2", "fail=3:6", "1 2 2 2 3", 6, -59235},
        {"RecAcquire2", "width=16385", "1", -1, -59230},
        {"RecAcquire2", "height=16385", "1", -1, -59230},
        {"RecAcquire2", "mode=4", "1", -1, -59235},
        {"RecAcquire2", "mode=3 depth=6", "1", -1, -59235},
        {"RecAcquire2", "band=outside", "1 2 2", -1, -59235},
        {"RecAcquire2", "band=short", "1 2", -1, -59235},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.script);
        Script(c.script);
        std::optional<CaughtFailure> failure = Acquire(c.entry);
        EXPECT_EQ(Selectors(), c.selectors);
        EXPECT_TRUE(IsApplicationActive());
        EXPECT_FALSE(IsInPlatformModal());
        if (c.code == 0) {
            EXPECT_FALSE(failure.has_value());
            continue;
        }
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->code, c.code);
        EXPECT_EQ(failure->message, c.message);
    }
}

// Each mode and depth gives its image depth, colour table and pixels; the plug-in's
// plane map picks the channels; the name and changed flag come back; both suites answer.
TEST_F(AcquireExportTest, AcquireModesToImages) {
    struct Case {
        const char* script;
        int16_t depth;
        uint32_t pixel21;  // the pixel at (2, 1)
        uint32_t entry5;   // colour-table entry 5, when there is a table
    };
    const uint32_t red = 2 * 7 + 13, green = red + 50, blue = red + 100;
    const Case cases[] = {
        {"", 32, red << 16 | green << 8 | blue, 0},
        {"map=reverse", 32, blue << 16 | green << 8 | red, 0},
        {"depth=5", 16, 2 << 10 | 1 << 5 | 3, 0},
        {"mode=1", 8, red, 0x050505},
        {"mode=1 depth=4", 4, 3 << 4, 0x555555},
        {"mode=2", 8, red, 0x05FA02},
        {"mode=0 depth=1", 1, 0x80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Script(c.script);
        document_ = {};
        ASSERT_FALSE(Acquire().has_value());
        ASSERT_EQ(image_->GetDepth(), c.depth);
        EXPECT_EQ(image_->GetWidth(), 4);
        EXPECT_EQ(image_->GetHeight(), 2);
        EXPECT_EQ(Pixel(2, 1), c.pixel21);
        if (c.entry5 != 0) {
            ASSERT_NE(image_->GetColorTable(), nullptr);
            EXPECT_EQ(image_->GetColorTable()[5] & 0xFFFFFF, c.entry5);
        }
        EXPECT_EQ(document_.name, "Scanned page");
        EXPECT_TRUE(document_.changed);
        EXPECT_EQ(Load("dump.log"), "suites 24 -108 1000000\n");
    }
}

TEST_F(AcquireExportTest, AcquiredResolutionsOutsideTheRangeBecome72) {
    const std::pair<int32_t, int32_t> cases[] = {
        {1 << 15, 72 << 16}, {10000 << 16, 72 << 16}, {9999 << 16, 9999 << 16}, {1 << 16, 1 << 16}};
    for (const auto& [given, kept] : cases) {
        Script("res=" + std::to_string(given));
        ASSERT_FALSE(Acquire().has_value());
        int32_t h = 0, v = 0;
        image_->GetResolution(&h, &v);
        EXPECT_EQ(h, kept) << given;
        EXPECT_EQ(v, kept) << given;
    }
}

// How each image goes out: mode, depth, planes, table entry 1, resolution, name, flag.
TEST_F(AcquireExportTest, ExportDescribesTheImage) {
    struct Case {
        int16_t depth;
        bool greyRamp;
        const char* described;
    };
    const Case cases[] = {
        {32, false, "image 3 8 3 0 0 0 72 Page 0\n"}, {16, false, "image 3 8 3 0 0 0 72 Page 0\n"},
        {8, true, "image 1 8 1 0 0 0 72 Page 0\n"},   {8, false, "image 2 8 1 9 8 7 72 Page 0\n"},
        {1, false, "image 0 1 1 0 0 0 72 Page 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        Script("export=empty");
        MakeImage(c.depth);
        if (c.depth == 8) {
            uint32_t entries[256];
            for (uint32_t i = 0; i < 256; ++i) entries[i] = i << 16 | i << 8 | i;
            if (!c.greyRamp) entries[1] = 0x090807;
            image_->SetColorTable(entries, 256);
        }
        document_ = {"Page", false};
        ASSERT_FALSE(Export().has_value());
        EXPECT_EQ(Load("dump.log"), c.described);
        EXPECT_EQ(Selectors(), "4 1 3");  // an empty rectangle: no continue
        EXPECT_TRUE(document_.changed);
    }
}

// Two bands of rows, each row a plane count of bytes per pixel rounded up to four bytes.
TEST_F(AcquireExportTest, ExportBandsCarryThePixels) {
    Script("");
    MakeImage(32);
    ASSERT_FALSE(Export().has_value());
    EXPECT_EQ(Selectors(), "4 1 2 2 3");
    EXPECT_EQ(Load("dump.log"),
              "image 3 8 3 0 0 0 72  0\n"
              "band 0 1 12 2 1 0 18 17 16 34 33 32 50 49 48\n"
              "band 1 2 12 66 65 64 82 81 80 98 97 96 114 113 112\n");

    Script("");
    document_ = {};
    MakeImage(1);
    ASSERT_FALSE(Export().has_value());
    EXPECT_EQ(Load("dump.log"),
              "image 0 1 1 0 0 0 72  0\nband 0 1 4 80 0 0 0\nband 1 2 4 160 0 0 0\n");
}

// Only a failing continue gets a finish; a band the host refuses, even one whose rows
// could not be held at all, ends the export without one.
TEST_F(AcquireExportTest, FailingExportsEndWithAFinishOnlyAfterAContinue) {
    const struct {
        const char* script;
        const char* selectors;
        int16_t code;
    } cases[] = {
        {"fail=2:1", "4 1 2 3", 1},
        {"band=outside", "4 1 2", -1},
        {"export=huge", "4 1", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Script(c.script);
        MakeImage(32);
        std::optional<CaughtFailure> failure = Export();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->code, c.code);
        EXPECT_EQ(failure->message, -59235);
        EXPECT_EQ(Selectors(), c.selectors);
        EXPECT_TRUE(IsApplicationActive());
    }
}

}  // namespace
