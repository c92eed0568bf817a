/*
 * Exercises the run-length compressor at three levels. The plain encode and decode functions are
 * run against byte patterns, the state block that carries the unit is stored and read back, and
 * the IC calls are driven through a handle as a program would. The last test covers the fixed-size
 * record that keeps compression options. The handle tests build on the same functions: an image
 * packed through ICImageCompress is unpacked with RunLengthDecode.
 */
#include "tests/winsys/video/VideoTestSupport.h"
#include "winsys/video/FrameCodec.h"

namespace {

// Takes each pattern through units of 1 to 4 bytes. Among the patterns are an empty one, a single
// byte shorter than most units, and lengths such as 777 that leave a remainder: 777 = 4 * 194 + 1.
TEST(RunLengthTest, EveryUnitDecodesToWhatWasEncoded) {
    const std::vector<uint8_t> patterns[] = {
        {},
        {9},
        std::vector<uint8_t>(1000, 0xAB),
        FrameRows(13, 7, 24, 3),
        FrameRows(300, 2, 8, 1),
        [] {
            std::vector<uint8_t> noise(777);
            for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 131 + (i >> 3));
            return noise;
        }(),
    };
    for (const auto& bits : patterns) {
        for (int unit = 1; unit <= 4; ++unit) {
            const std::vector<uint8_t> packed = RunLengthEncode(bits.data(), bits.size(), unit);
            // One byte more than needed is allocated, so the output pointer is not null even for
            // the empty pattern. It is dropped again before the comparison.
            std::vector<uint8_t> out(bits.size() + 1, 0xEE);
            ASSERT_TRUE(RunLengthDecode(packed.data(), packed.size(), out.data(), bits.size()))
                << bits.size() << " by " << unit;
            out.pop_back();
            EXPECT_EQ(out, bits) << bits.size() << " by " << unit;
            // Anything cut from the end, or asked for in a different size, is refused.
            if (!packed.empty()) {
                EXPECT_FALSE(
                    RunLengthDecode(packed.data(), packed.size() - 1, out.data(), bits.size()));
            }
            // The size asked for is 4 bytes too small, so the packed data holds more than fits and
            // has to be refused. The condition keeps the subtraction from reaching 0 or wrapping
            // around.
            if (bits.size() > 4) {
                EXPECT_FALSE(
                    RunLengthDecode(packed.data(), packed.size(), out.data(), bits.size() - 4));
            }
        }
    }
    // Long runs must really shrink: 4000 equal bytes have to fit into fewer than 100.
    const std::vector<uint8_t> flat(4000, 7);
    EXPECT_LT(RunLengthEncode(flat.data(), flat.size(), 1).size(), 100u);
}

TEST(RunLengthTest, StateBlocksAreChecked) {
    BYTE state[kRunLengthStateSize];
    StoreRunLengthState(3, state);
    // Starting from -1, a value that is no unit, shows that the 3 below really came from the
    // block.
    int unit = -1;
    EXPECT_TRUE(ReadRunLengthState(state, sizeof state, unit));
    EXPECT_EQ(unit, 3);
    EXPECT_FALSE(ReadRunLengthState(state, sizeof state - 1, unit));
    state[4] = 5;
    EXPECT_FALSE(ReadRunLengthState(state, sizeof state, unit));
    // The unit is made valid again first, so the refusal that follows can only come from the
    // damaged first byte.
    state[4] = 1;
    state[0] = 'X';
    EXPECT_FALSE(ReadRunLengthState(state, sizeof state, unit));
}

TEST_F(VideoTest, CompressorsOpenByCodeAndAnswerTheirMessages) {
    // Uncompressed frames have a handler code but no compressor behind it, so nothing opens. The
    // next line fails for the other reason: a known handler under a type that is not video.
    EXPECT_EQ(ICOpen(ICTYPE_VIDEO, kHandlerDIB, ICMODE_COMPRESS), nullptr);
    EXPECT_EQ(ICOpen(mmioFOURCC('a', 'u', 'd', 'c'), kHandlerRunLength, ICMODE_COMPRESS), nullptr);
    HIC compressor = ICOpen(ICTYPE_VIDEO, kHandlerRunLength, ICMODE_COMPRESS);
    ASSERT_NE(compressor, nullptr);
    // Without a buffer the message answers the size the state needs, so a caller can allocate
    // before asking again.
    EXPECT_EQ(ICSendMessage(compressor, ICM_GETSTATE, 0, 0), LRESULT(kRunLengthStateSize));
    BYTE bad[kRunLengthStateSize] = {};
    // A block of the right size but with zeroed content is not taken, which is reported as 0 bytes
    // used.
    EXPECT_EQ(ICSendMessage(compressor, ICM_SETSTATE, reinterpret_cast<DWORD_PTR>(bad), sizeof bad),
              0);
    EXPECT_EQ(ICSendMessage(compressor, 0x4242, 0, 0), ICERR_UNSUPPORTED);
    EXPECT_EQ(ICClose(compressor), ICERR_OK);
    // A closed handle is refused by a second close as well as by a message.
    EXPECT_EQ(ICClose(compressor), ICERR_BADPARAM);
    EXPECT_EQ(ICSendMessage(compressor, ICM_GETSTATE, 0, 0), ICERR_BADPARAM);
}

TEST_F(VideoTest, ACompressedImageCarriesItsColoursAndDecodes) {
    HIC compressor = ICOpen(ICTYPE_VIDEO, kHandlerRunLength, ICMODE_COMPRESS);
    std::vector<uint8_t> frame = FrameFormat(9, 5, 8, 4);
    // Kept as an offset because the insert below may move the vector's memory. It is 40 header
    // bytes plus 4 colours of 4 bytes, or 56, and marks the rows in the input and the packed data
    // in the output alike.
    const size_t start = frame.size();
    const std::vector<uint8_t> rows = FrameRows(9, 5, 8, 6);
    frame.insert(frame.end(), rows.begin(), rows.end());
    LONG size = 0;
    HGLOBAL packed = ICImageCompress(compressor, 0, reinterpret_cast<BITMAPINFO*>(frame.data()),
                                     frame.data() + start, nullptr, 0, &size);
    ASSERT_NE(packed, nullptr);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(packed));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    EXPECT_EQ(header.biCompression, kHandlerRunLength);
    // The returned size counts only the packed rows, without the header and colours before them;
    // the decoding below relies on that.
    EXPECT_EQ(header.biSizeImage, DWORD(size));
    EXPECT_EQ(Bytes(bytes + 40, 16), Bytes(frame.data() + 40, 16));
    std::vector<uint8_t> out(rows.size());
    EXPECT_TRUE(RunLengthDecode(bytes + start, size_t(size), out.data(), out.size()));
    EXPECT_EQ(out, rows);
    GlobalUnlock(packed);
    GlobalFree(packed);
    // A decompressor does not compress.
    HIC decompressor = ICOpen(ICTYPE_VIDEO, kHandlerRunLength, ICMODE_DECOMPRESS);
    EXPECT_EQ(ICImageCompress(decompressor, 0, reinterpret_cast<BITMAPINFO*>(frame.data()), nullptr,
                              nullptr, 0, &size),
              nullptr);
    ICClose(decompressor);
    ICClose(compressor);
}

// The stored record is 44 bytes whatever the pointers were; they never come back.
TEST(CompressOptionsTest, TheStoredRecordKeepsSizesButNoPointers) {
    BYTE parms[8] = {};
    // The initialisers follow the order of the structure's fields. Both pointers are set here, so
    // that their absence after loading means something.
    AVICOMPRESSOPTIONS options{streamtypeVIDEO,
                               kHandlerRunLength,
                               7,
                               7500,
                               60000,
                               AVICOMPRESSF_VALID,
                               parms,
                               3,
                               parms,
                               8,
                               5};
    BYTE stored[kStoredCompressOptionsSize];
    StoreCompressOptions(options, stored);
    EXPECT_EQ(Bytes(stored, 8), Bytes("vidsVRUN", 8));
    // Six 4-byte fields come first, which puts the format pointer's slot at byte 24. Its size
    // follows at 28 and the parameter pointer's slot is at 32; both slots must be zero.
    EXPECT_EQ(Bytes(stored + 24, 4), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(Bytes(stored + 32, 4), std::vector<uint8_t>(4, 0));
    const AVICOMPRESSOPTIONS loaded = LoadCompressOptions(stored);
    EXPECT_EQ(loaded.lpFormat, nullptr);
    EXPECT_EQ(loaded.lpParms, nullptr);
    // The sizes come back although the pointers are null, so a caller must supply the buffers
    // before using the sizes to read from them.
    EXPECT_EQ(loaded.cbFormat, 3u);
    EXPECT_EQ(loaded.cbParms, 8u);
    EXPECT_EQ(loaded.dwQuality, 7500u);
    EXPECT_EQ(loaded.dwInterleaveEvery, 5u);
    EXPECT_EQ(loaded.fccHandler, kHandlerRunLength);
}

}  // namespace
