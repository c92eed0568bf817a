#pragma once
#include <cstdint>

#include "images/TiledImage.h"
#include "images/movies/MovieReference.h"

namespace {

// A movie of width x 2 pixels at 10 frames a second from 0 to the end (milliseconds),
// whose frames are one colour: the time in the red byte. It counts its reads.
class ColourMovie final : public TMovieReference {
public:
    explicit ColourMovie(int32_t end = 1000, int32_t width = 4) {
        width_ = width;
        height_ = 2;
        depth_ = 32;
        frameRate_ = 10;
        startTime_ = 0;
        endTime_ = end;
        colorCount_ = 0;
    }
    TMovieReference* NewOfSameKind() override { return new ColourMovie; }
    int32_t GetSaveProgressTotal() override { return 1; }
    void ReadFrame(TTiledImage& image, int32_t time, bool) override {
        ++reads;
        for (int32_t y = 0; y < image.GetHeight(); ++y)
            for (int32_t x = 0; x < image.GetWidth(); ++x) {
                image.MoveCursor(x, y);
                image.WritePixel32(static_cast<uint32_t>(time & 0xFF) << 16);
            }
    }
    void DrawFrame(RView&, int32_t) override {}
    int32_t reads = 0;
};

}  // namespace
