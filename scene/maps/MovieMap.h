#pragma once
#include <cstdint>

#include "scene/maps/ImageMap.h"

class TMovieReference;

// An image map whose picture is the frame of a movie at the map time ('MTIM',
// animatable). The frame is drawn again before the first lookup after the time or the
// movie changed.
class TMovieMap : public TImageMap {
public:
    static constexpr uint32_t kTypeCode = FourCharCode("MMAP");

    TMovieMap();
    ~TMovieMap() override;

    TPersistentImage* NewOfSameClass() const override { return new TMovieMap; }
    uint32_t GetTypeCode() const override { return kTypeCode; }
    void CopyFrom(TImageMap& source, int32_t mode) override;
    // The movie's frame size and depth once there is a movie.
    void GetMapSize(int32_t* width, int32_t* height, int16_t* depth) override;
    int32_t GetMapTime() override { return GetTime(); }
    int32_t SetMapTime(int32_t time) override;
    void DescribeAnimation(TTimeBased& face) override;

    // The time after the animation data had their say.
    int32_t GetTime();
    void SetTime(int32_t time, const void* extra = nullptr);
    // Becomes one of the movie's users, releasing the one before.
    void SetMovie(TMovieReference* movie);
    TMovieReference* GetMovie() const { return movie_; }
    void SetGreyConversion(bool grey) { greyConversion_ = grey ? 1 : 0; }
    void RefreshFrame();
    bool IsFrameValid() const { return frameValid_ != 0; }

    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

protected:
    void UpdatePicture() override;

private:
    // A picture of the movie's frame size and depth (any picture without a movie): the
    // lookups are limited to the movie's size, so a picture of another movie is made again.
    bool PictureFitsMovie();

    TMovieReference* movie_ = nullptr;
    int32_t mapTime_ = -1;
    uint8_t frameValid_ = 0;
    uint8_t greyConversion_ = 0;
    const void* extra_ = nullptr;
};

// A map as a block under the tag: its type code with the value 0, then its 'MDTA' file
// reference.
void WriteMapReference(RStream& stream, uint32_t tag, TImageMap* map);
// The block after the tag; -1 for a kind other than 'IMAP' and 'MMAP' or without the
// 'MDTA' reference.
TImageMap* ReadMapReference(RStream& stream);
