/*
 * Writes AVI files through the AVIFile calls, opens them again and compares what comes back with
 * the bytes that went in. WriteMovie builds a video file from a Movie, and ExpectFrame later
 * rebuilds the same header, colours and rows from that Movie, so a test needs no stored sample
 * file. The remaining tests build their files by hand for sound, timing, resumed writing, large
 * headers, handle lifetimes and format checks. In the tests that read a file back, the writing
 * handles are released before the file is opened again.
 */
#include "tests/winsys/video/VideoTestSupport.h"

namespace {

// Describes one test video. The instances below are filled by position, so a reordered field would
// silently change their meaning. The defaults give three plain 24-bit frames of 5 x 3 at 15/1
// frames per second.
struct Movie {
    int width = 5;
    int height = 3;
    int bits = 24;
    int colors = 0;
    int frames = 3;
    bool compressed = false;
    DWORD rate = 15;
    DWORD scale = 1;
};

// Stores the frames at positions 0 to frames - 1. The ASSERT macros need a void function and on
// failure leave only this helper, so the calling test goes on and fails at its own later checks.
void WriteMovie(const std::string& path, const Movie& movie) {
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpenA(&file, path.c_str(), OF_CREATE | OF_WRITE, nullptr), AVIERR_OK);
    AVISTREAMINFOA info = VideoInfo(movie.rate, movie.scale, movie.width, movie.height);
    PAVISTREAM raw = nullptr;
    ASSERT_EQ(AVIFileCreateStreamA(file, &raw, &info), AVIERR_OK);
    // Frames go through this pointer. It stays equal to raw for a plain movie and is replaced by
    // the compressing stream otherwise, so the writing loop is the same for both.
    PAVISTREAM written = raw;
    AVICOMPRESSOPTIONS options{};
    options.fccHandler = kHandlerRunLength;
    if (movie.compressed) {
        ASSERT_EQ(AVIMakeCompressedStream(&written, raw, &options, nullptr), AVIERR_OK);
    }
    std::vector<uint8_t> format = FrameFormat(movie.width, movie.height, movie.bits, movie.colors);
    // The format has to be in place before the first frame is written. For a compressed movie it
    // is still the uncompressed layout, because that is what the compressing stream is fed.
    ASSERT_EQ(AVIStreamSetFormat(written, 0, format.data(), LONG(format.size())), AVIERR_OK);
    for (int i = 0; i < movie.frames; ++i) {
        // The frame number goes into FrameRows, and ExpectFrame passes the same number later to
        // rebuild the bytes it expects.
        std::vector<uint8_t> rows = FrameRows(movie.width, movie.height, movie.bits, i);
        ASSERT_EQ(AVIStreamWrite(written, i, 1, rows.data(), LONG(rows.size()), AVIIF_KEYFRAME,
                                 nullptr, nullptr),
                  AVIERR_OK);
    }
    // A compressing stream is a second handle beside raw, so both need a release. For a plain
    // movie the two are one handle, and releasing it twice would upset the count.
    if (written != raw) AVIStreamRelease(written);
    AVIStreamRelease(raw);
    // A result of 0 shows that no stream still holds the file, so it can be opened again for
    // reading.
    EXPECT_EQ(AVIFileRelease(file), 0u);
}

// The frame as the getter answers it: header, colours and rows checked against the movie.
void ExpectFrame(PGETFRAME getter, LONG position, const Movie& movie) {
    const auto* frame = static_cast<const uint8_t*>(AVIStreamGetFrame(getter, position));
    ASSERT_NE(frame, nullptr);
    BITMAPINFOHEADER header;
    // The header is copied out because the frame arrives as plain bytes. Even for a compressed
    // movie it must say BI_RGB, since the getter hands out decoded frames.
    std::memcpy(&header, frame, sizeof header);
    EXPECT_EQ(header.biCompression, BI_RGB);
    EXPECT_EQ(header.biBitCount, movie.bits);
    EXPECT_EQ(header.biWidth, movie.width);
    EXPECT_EQ(header.biHeight, movie.height);
    EXPECT_EQ(header.biClrUsed, DWORD(movie.colors));
    const std::vector<uint8_t> format =
        FrameFormat(movie.width, movie.height, movie.bits, movie.colors);
    // Each colour takes 4 bytes after the 40-byte header. With 4 colours this compares 16 bytes;
    // with 0 colours both sides are empty and the check passes.
    EXPECT_EQ(Bytes(frame + 40, size_t(movie.colors) * 4),
              Bytes(format.data() + 40, format.size() - 40));
    const std::vector<uint8_t> rows = FrameRows(movie.width, movie.height, movie.bits, position);
    // The rows follow the header and the colour table, so with 4 colours they start at 40 + 4 * 4
    // = 56, and with none at 40.
    EXPECT_EQ(Bytes(frame + header.biSize + header.biClrUsed * 4, rows.size()), rows);
}

class AviFilesTest : public VideoTest, public ::testing::WithParamInterface<Movie> {};

// Runs once for each Movie in the list below. It compares the file's summary, then the stream's
// own header, then the decoded frames, and last the handles after their release.
TEST_P(AviFilesTest, FramesComeBackAsWritten) {
    const Movie movie = GetParam();
    WriteMovie(Win("movie.avi"), movie);
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpenA(&file, Win("movie.avi").c_str(), OF_READ, nullptr), AVIERR_OK);
    AVIFILEINFOA fileInfo{};
    ASSERT_EQ(AVIFileInfoA(file, &fileInfo, sizeof fileInfo), AVIERR_OK);
    EXPECT_EQ(fileInfo.dwStreams, 1u);
    EXPECT_EQ(fileInfo.dwWidth, DWORD(movie.width));
    EXPECT_EQ(fileInfo.dwHeight, DWORD(movie.height));
    EXPECT_EQ(fileInfo.dwRate, movie.rate);
    EXPECT_EQ(fileInfo.dwScale, movie.scale);
    EXPECT_EQ(fileInfo.dwLength, DWORD(movie.frames));
    PAVISTREAM stream = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
    AVISTREAMINFOA info{};
    ASSERT_EQ(AVIStreamInfoA(stream, &info, sizeof info), AVIERR_OK);
    // A plain stream reports handler 0, while a compressed one names the compressor needed to read
    // it.
    EXPECT_EQ(info.fccHandler, movie.compressed ? kHandlerRunLength : 0u);
    EXPECT_EQ(AVIStreamStart(stream), 0);
    EXPECT_EQ(AVIStreamLength(stream), movie.frames);
    PGETFRAME getter = AVIStreamGetFrameOpen(stream, nullptr);
    ASSERT_NE(getter, nullptr);
    for (int i = 0; i < movie.frames; ++i) ExpectFrame(getter, i, movie);
    // Valid positions run from 0 to frames - 1, so the frame count itself and -1 are the nearest
    // positions outside the range on either side.
    EXPECT_EQ(AVIStreamGetFrame(getter, movie.frames), nullptr);
    EXPECT_EQ(AVIStreamGetFrame(getter, -1), nullptr);
    // The getter is left open on purpose. Once the last stream reference is gone it must answer
    // null instead of reaching into the released stream.
    EXPECT_EQ(AVIStreamRelease(stream), 0u);
    EXPECT_EQ(AVIStreamGetFrame(getter, 0), nullptr);
    EXPECT_EQ(AVIFileRelease(file), 0u);
    // The released handle is used again on purpose: it has to be recognised as dead and answered
    // with an error.
    EXPECT_EQ(AVIFileInfoA(file, &fileInfo, sizeof fileInfo), AVIERR_BADHANDLE);
}

// The small sizes have rows that need padding to a multiple of 4 bytes: 5 pixels of 8 bits take 8
// bytes, 7 of 16 bits take 16, and 5 of 24 bits take 16. The last movie has larger frames and a
// rate that is not a whole number, 30000/1001.
INSTANTIATE_TEST_SUITE_P(Depths, AviFilesTest,
                         ::testing::Values(Movie{5, 3, 8, 4, 3, false}, Movie{5, 3, 8, 4, 3, true},
                                           Movie{7, 2, 16, 0, 2, false},
                                           Movie{7, 2, 16, 0, 2, true},
                                           Movie{5, 3, 24, 0, 3, false},
                                           Movie{5, 3, 24, 0, 3, true},
                                           Movie{64, 40, 24, 0, 2, true, 30000, 1001}));

// Writes 1000 samples of 4 bytes in three pieces and reads them by sample number, so that a read
// has to be put together from several chunks.
TEST_F(VideoTest, SoundIsReadBySampleAcrossChunks) {
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpenA(&file, Win("sound.avi").c_str(), OF_CREATE | OF_WRITE, nullptr),
              AVIERR_OK);
    AVISTREAMINFOA info = AudioInfo(4, 8000);
    PAVISTREAM audio = nullptr;
    ASSERT_EQ(AVIFileCreateStreamA(file, &audio, &info), AVIERR_OK);
    std::vector<uint8_t> format = WaveFormat(8000);
    ASSERT_EQ(AVIStreamSetFormat(audio, 0, format.data(), LONG(format.size())), AVIERR_OK);
    std::vector<uint8_t> samples(4000);
    // The byte pattern repeats only every 256 bytes, or 64 samples, so a read that starts a few
    // samples off does not match.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint8_t(i * 7);
    LONG position = 0;
    // The three writes cover samples 0 to 299, 300 to 799 and 800 to 999. Positions count samples
    // while the buffer offset counts bytes, hence the factor of 4.
    for (LONG count : {300, 500, 200}) {
        EXPECT_EQ(AVIStreamWrite(audio, position, count, samples.data() + position * 4, count * 4,
                                 0, nullptr, nullptr),
                  AVIERR_OK);
        position += count;
    }
    // Sample 5 is already stored. A write has to continue at the end, here 1000, so an earlier
    // position is refused.
    EXPECT_EQ(AVIStreamWrite(audio, 5, 1, samples.data(), 4, 0, nullptr, nullptr), AVIERR_BADPARAM);
    AVIStreamRelease(audio);
    AVIFileRelease(file);

    ASSERT_EQ(AVIFileOpenA(&file, Win("sound.avi").c_str(), OF_READ, nullptr), AVIERR_OK);
    ASSERT_EQ(AVIFileGetStream(file, &audio, streamtypeAUDIO, 0), AVIERR_OK);
    EXPECT_EQ(AVIStreamLength(audio), 1000);
    LONG size = 0;
    // Without a buffer the call only reports how many bytes the format needs.
    ASSERT_EQ(AVIStreamReadFormat(audio, 0, nullptr, &size), AVIERR_OK);
    EXPECT_EQ(size, 16);
    LONG bytes = 0, read = 0;
    // With no buffer the read just answers how much the range holds: 600 samples of 4 bytes make
    // 2400.
    EXPECT_EQ(AVIStreamRead(audio, 250, 600, nullptr, 0, &bytes, &read), AVIERR_OK);
    EXPECT_EQ(bytes, 2400);
    EXPECT_EQ(read, 600);
    std::vector<uint8_t> buffer(2400);
    // Samples 250 to 849 take the last 50 of the first chunk, all 500 of the second and the first
    // 50 of the third. Sample 250 starts at byte 1000 of the source.
    ASSERT_EQ(AVIStreamRead(audio, 250, 600, buffer.data(), 2400, &bytes, &read), AVIERR_OK);
    EXPECT_EQ(buffer, Bytes(samples.data() + 1000, 2400));
    // The end cuts a read short; past it nothing is read; a buffer takes what fits.
    EXPECT_EQ(AVIStreamRead(audio, 990, 50, buffer.data(), 2400, &bytes, &read), AVIERR_OK);
    EXPECT_EQ(read, 10);
    EXPECT_EQ(AVIStreamRead(audio, 1000, 5, buffer.data(), 2400, &bytes, &read), AVIERR_OK);
    EXPECT_EQ(read, 0);
    // Only whole samples are copied: 10 bytes hold two samples of 4 and the remaining 2 bytes stay
    // unused. The 3 bytes offered next cannot hold even one, which is an error and not an empty
    // read.
    EXPECT_EQ(AVIStreamRead(audio, 0, 50, buffer.data(), 10, &bytes, &read), AVIERR_OK);
    EXPECT_EQ(read, 2);
    EXPECT_EQ(AVIStreamRead(audio, 0, 50, buffer.data(), 3, &bytes, &read), AVIERR_BUFFERTOOSMALL);
    // Sound has no frames, so no getter opens on it.
    EXPECT_EQ(AVIStreamGetFrameOpen(audio, nullptr), nullptr);
    AVIStreamRelease(audio);
    AVIFileRelease(file);
}

// Each case writes a one-frame movie with its own rate and scale. The conversions depend on those
// two numbers alone, so they are also asked about samples far beyond the single frame.
TEST_F(VideoTest, TimesAndSamplesConvertBothWays) {
    struct Case {
        DWORD rate, scale;
        LONG time, sample;        // TimeToSample(time) == sample
        LONG fromSample, atTime;  // SampleToTime(fromSample) == atTime
    };
    // At 15/1 sample 1 starts at 1000 / 15 = 66.67 ms, which is cut to 66. Time 65 is therefore
    // still sample 0 and time 66 is already sample 1, so a time obtained from a sample leads back
    // to that sample. At 30000/1001 sample 1 starts at 33.37 ms, cut to 33, and sample 30 at
    // exactly 1001. A rate or scale of 0 gives -1 both ways.
    const Case cases[] = {
        {15, 1, 0, 0, 1, 66},        {15, 1, 65, 0, 2, 133},      {15, 1, 66, 1, 15, 1000},
        {15, 1, 1000, 15, 16, 1066}, {30000, 1001, 32, 0, 1, 33}, {30000, 1001, 33, 1, 30, 1001},
        {0, 1, 100, -1, 1, -1},      {15, 0, 100, -1, 1, -1},
    };
    for (const Case& c : cases) {
        const std::string path = Win("rate.avi");
        WriteMovie(path, {2, 2, 24, 0, 1, false, c.rate, c.scale});
        PAVIFILE file = nullptr;
        ASSERT_EQ(AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr), AVIERR_OK) << c.rate;
        AVIFILEINFOA info{};
        AVIFileInfoA(file, &info, sizeof info);
        // A zero rate or scale must survive the trip through the file unchanged, since the last
        // two cases rely on reading it back.
        EXPECT_EQ(info.dwRate, c.rate);
        EXPECT_EQ(info.dwScale, c.scale);
        PAVISTREAM stream = nullptr;
        ASSERT_EQ(AVIFileGetStream(file, &stream, 0, 0), AVIERR_OK);
        EXPECT_EQ(AVIStreamTimeToSample(stream, c.time), c.sample) << c.rate << "/" << c.scale;
        EXPECT_EQ(AVIStreamSampleToTime(stream, c.fromSample), c.atTime)
            << c.rate << "/" << c.scale;
        AVIStreamRelease(stream);
        AVIFileRelease(file);
    }
}

// Opens a finished compressed file for writing and appends a frame that was packed separately. The
// file's stream takes data in its stored form, so the test has to run the compressor itself.
TEST_F(VideoTest, AResumedFileTakesCompressedFramesAfterItsOwn) {
    const Movie movie{6, 4, 24, 0, 2, true};
    WriteMovie(Win("resume.avi"), movie);
    PAVIFILE file = nullptr;
    // OF_WRITE without OF_CREATE keeps the existing content; with OF_CREATE the two stored frames
    // would be lost.
    ASSERT_EQ(AVIFileOpenA(&file, Win("resume.avi").c_str(), OF_WRITE, nullptr), AVIERR_OK);
    PAVISTREAM stream = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
    // The type code is given in capitals here, and the compressor has to open all the same.
    HIC compressor = ICOpen(mmioFOURCC('V', 'I', 'D', 'C'), kHandlerRunLength, ICMODE_COMPRESS);
    ASSERT_NE(compressor, nullptr);
    BYTE state[kRunLengthStateSize];
    ASSERT_EQ(
        ICSendMessage(compressor, ICM_GETSTATE, reinterpret_cast<DWORD_PTR>(state), sizeof state),
        LRESULT(kRunLengthStateSize));
    // The state is fetched first and only this byte is changed, so the rest of the block stays
    // valid for ICM_SETSTATE.
    state[4] = 1;  // byte runs instead of pixel runs
    EXPECT_EQ(
        ICSendMessage(compressor, ICM_SETSTATE, reinterpret_cast<DWORD_PTR>(state), sizeof state),
        LRESULT(kRunLengthStateSize));
    std::vector<uint8_t> frame = FrameFormat(6, 4, 24);
    const std::vector<uint8_t> rows = FrameRows(6, 4, 24, 2);
    // The rows are put directly behind the 40-byte header because ICImageCompress below gets a
    // null bits pointer and then finds the pixels there.
    frame.insert(frame.end(), rows.begin(), rows.end());
    LONG size = 0;
    HGLOBAL packed = ICImageCompress(compressor, 0, reinterpret_cast<BITMAPINFO*>(frame.data()),
                                     nullptr, nullptr, 10000, &size);
    ASSERT_NE(packed, nullptr);
    const auto* bytes = static_cast<uint8_t*>(GlobalLock(packed));
    // A 24-bit frame has no colour table, so the packed data starts at byte 40. Its first byte is
    // the unit, which lets this frame differ from the two already in the file and still be
    // decoded.
    EXPECT_EQ(bytes[40], 1);  // the unit the state chose
    // Frames 0 and 1 exist, so position 1 would overwrite one and is refused. Position 2 is the
    // next free one and is accepted with the same bytes.
    EXPECT_EQ(AVIStreamWrite(stream, 1, 1, const_cast<uint8_t*>(bytes + 40), size, AVIIF_KEYFRAME,
                             nullptr, nullptr),
              AVIERR_BADPARAM);
    EXPECT_EQ(AVIStreamWrite(stream, 2, 1, const_cast<uint8_t*>(bytes + 40), size, AVIIF_KEYFRAME,
                             nullptr, nullptr),
              AVIERR_OK);
    GlobalUnlock(packed);
    GlobalFree(packed);
    EXPECT_EQ(ICClose(compressor), ICERR_OK);
    AVIStreamRelease(stream);
    AVIFileRelease(file);

    ASSERT_EQ(AVIFileOpenA(&file, Win("resume.avi").c_str(), OF_READ, nullptr), AVIERR_OK);
    ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
    EXPECT_EQ(AVIStreamLength(stream), 3);
    PGETFRAME getter = AVIStreamGetFrameOpen(stream, nullptr);
    // Frame 2 was made by FrameRows with the number 2, so the check used for the movie's own
    // frames fits the appended one as well.
    for (int i = 0; i < 3; ++i) ExpectFrame(getter, i, movie);
    AVIStreamRelease(stream);
    AVIFileRelease(file);
}

// Headers that outgrow the room kept for them move the data on.
TEST_F(VideoTest, LargeHeadersMoveTheData) {
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpenA(&file, Win("large.avi").c_str(), OF_CREATE | OF_WRITE, nullptr),
              AVIERR_OK);
    AVISTREAMINFOA info = VideoInfo(10, 1, 5, 3);
    PAVISTREAM video = nullptr;
    ASSERT_EQ(AVIFileCreateStreamA(file, &video, &info), AVIERR_OK);
    std::vector<uint8_t> format = FrameFormat(5, 3, 24);
    ASSERT_EQ(AVIStreamSetFormat(video, 0, format.data(), LONG(format.size())), AVIERR_OK);
    const Movie movie{5, 3, 24, 0, 2};
    // The frames are stored before the second stream exists, so the headers have to grow while
    // data already lies behind them.
    for (int i = 0; i < 2; ++i) {
        std::vector<uint8_t> rows = FrameRows(5, 3, 24, i);
        ASSERT_EQ(AVIStreamWrite(video, i, 1, rows.data(), LONG(rows.size()), 0, nullptr, nullptr),
                  AVIERR_OK);
    }
    AVISTREAMINFOA textInfo{};
    textInfo.fccType = mmioFOURCC('t', 'x', 't', 's');
    PAVISTREAM text = nullptr;
    ASSERT_EQ(AVIFileCreateStreamA(file, &text, &textInfo), AVIERR_OK);
    // A format of 9000 bytes is far larger than the 40 bytes the video stream needs, and it
    // belongs to a stream that gets no data of its own.
    std::vector<uint8_t> big(9000, 0x5A);
    ASSERT_EQ(AVIStreamSetFormat(text, 0, big.data(), LONG(big.size())), AVIERR_OK);
    AVIStreamRelease(text);
    AVIStreamRelease(video);
    AVIFileRelease(file);

    ASSERT_EQ(AVIFileOpenA(&file, Win("large.avi").c_str(), OF_READ, nullptr), AVIERR_OK);
    ASSERT_EQ(AVIFileGetStream(file, &text, mmioFOURCC('t', 'x', 't', 's'), 0), AVIERR_OK);
    LONG size = LONG(big.size());
    std::vector<uint8_t> read(big.size());
    ASSERT_EQ(AVIStreamReadFormat(text, 0, read.data(), &size), AVIERR_OK);
    EXPECT_EQ(read, big);
    ASSERT_EQ(AVIFileGetStream(file, &video, streamtypeVIDEO, 0), AVIERR_OK);
    PGETFRAME getter = AVIStreamGetFrameOpen(video, nullptr);
    // The frames are read after the move, so an index still holding the old offsets would show up
    // as wrong rows here.
    for (int i = 0; i < 2; ++i) ExpectFrame(getter, i, movie);
    AVIStreamRelease(text);
    AVIStreamRelease(video);
    AVIFileRelease(file);
}

// Follows the reference counts: the file handle may be released first, and the stream keeps the
// file readable until it is released too.
TEST_F(VideoTest, StreamsHoldTheirFileUntilReleased) {
    WriteMovie(Win("held.avi"), {});
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpenA(&file, Win("held.avi").c_str(), OF_READ, nullptr), AVIERR_OK);
    PAVISTREAM stream = nullptr;
    PAVISTREAM other = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &stream, 0, 0), AVIERR_OK);
    // The type 0 accepts a stream of whatever kind, so the index counts all streams. The movie has
    // just one, which makes index 1 the first that does not exist.
    EXPECT_EQ(AVIFileGetStream(file, &other, 0, 1), AVIERR_NODATA);
    EXPECT_EQ(other, nullptr);
    // Read-only files take no new streams.
    AVISTREAMINFOA info = VideoInfo(1, 1, 2, 2);
    EXPECT_EQ(AVIFileCreateStreamA(file, &other, &info), AVIERR_READONLY);
    // The returned 1 is the reference held by the open stream, which is why its length can still
    // be read afterwards.
    EXPECT_EQ(AVIFileRelease(file), 1u);
    EXPECT_EQ(AVIStreamLength(stream), 3);
    EXPECT_EQ(AVIStreamRelease(stream), 0u);
    // Both handles are dead from here on. The length answers -1 and another file release answers
    // 0, without a count going below zero.
    EXPECT_EQ(AVIStreamLength(stream), -1);
    EXPECT_EQ(AVIFileRelease(file), 0u);
    PAVIFILE missing = nullptr;
    EXPECT_EQ(AVIFileOpenA(&missing, Win("none.avi").c_str(), OF_READ, nullptr), AVIERR_FILEOPEN);
    EXPECT_EQ(missing, nullptr);
}

// A plain stream stores whatever bitmap header it is given; compressing needs frames it
// can lay out.
TEST_F(VideoTest, FormatsAreCheckedAsFarAsTheStreamNeeds) {
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpenA(&file, Win("dummy.avi").c_str(), OF_CREATE | OF_WRITE, nullptr), AVIERR_OK);
    AVISTREAMINFOA info = VideoInfo(1, 1, 128, 128);
    PAVISTREAM plain = nullptr, raw = nullptr, compressed = nullptr;
    ASSERT_EQ(AVIFileCreateStreamA(file, &plain, &info), AVIERR_OK);
    ASSERT_EQ(AVIFileCreateStreamA(file, &raw, &info), AVIERR_OK);
    AVICOMPRESSOPTIONS options{};
    options.fccHandler = kHandlerRunLength;
    ASSERT_EQ(AVIMakeCompressedStream(&compressed, raw, &options, nullptr), AVIERR_OK);
    BITMAPINFOHEADER zeroed{};
    zeroed.biSize = sizeof zeroed;
    // A size of 39 is one byte short of the 40-byte header. The same header at full size is
    // accepted, although its width, height and bit count are all 0.
    EXPECT_EQ(AVIStreamSetFormat(plain, 0, &zeroed, 39), AVIERR_BADFORMAT);
    EXPECT_EQ(AVIStreamSetFormat(plain, 0, &zeroed, sizeof zeroed), AVIERR_OK);
    EXPECT_EQ(AVIStreamSetFormat(compressed, 0, &zeroed, sizeof zeroed), AVIERR_BADFORMAT);
    std::vector<uint8_t> bits(128 * 128 * 3);
    EXPECT_EQ(AVIStreamWrite(plain, 0, 1, bits.data(), LONG(bits.size()), AVIIF_KEYFRAME, nullptr, nullptr),
              AVIERR_OK);
    // Once a frame is stored the format is fixed, even if the new one is identical to the old.
    EXPECT_EQ(AVIStreamSetFormat(plain, 0, &zeroed, sizeof zeroed), AVIERR_BADPARAM);
    // The stream could store its bytes, but a header without dimensions or depth gives the getter
    // nothing to lay a frame out by.
    EXPECT_EQ(AVIStreamGetFrameOpen(plain, nullptr), nullptr);
    options.fccHandler = mmioFOURCC('X', 'V', 'Q', 'Z');
    PAVISTREAM foreign = nullptr;
    EXPECT_EQ(AVIMakeCompressedStream(&foreign, raw, &options, nullptr), AVIERR_NOCOMPRESSOR);
    AVIStreamRelease(compressed);
    AVIStreamRelease(raw);
    AVIStreamRelease(plain);
    EXPECT_EQ(AVIFileRelease(file), 0u);
}

}  // namespace
