/*
 * Gives a map the picture of a movie frame and stores maps as file references. Anything that
 * changes the frame (time, movie, copying) only clears frameValid_; UpdatePicture then settles the
 * animated time and has RefreshFrame draw the frame once. The map is a registered user of its
 * movie, and SetMovie keeps that registration in step with movie_. The two free functions write
 * and read the tagged block that names a map by kind and reference.
 */
#include "scene/maps/MovieMap.h"

#include "components/AnimationModule.h"
#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TaggedText.h"
#include "images/app/ImageApplication.h"
#include "images/movies/MovieReference.h"
#include "scene/files/FileRefTable.h"

namespace {

constexpr uint32_t kTimeID = FourCharCode("MTIM");
constexpr uint32_t kLongValue = FourCharCode("long");
constexpr int32_t kTimeName = 19;
constexpr uint32_t kStoredTag = FourCharCode("stor");
constexpr uint32_t kMovieTag = FourCharCode("MOVI");
constexpr uint32_t kAnimationTag = FourCharCode("AMoT");
constexpr uint32_t kMapDataTag = FourCharCode("MDTA");
// Index of the map time among the animated parameters; it holds because DescribeAnimation declares
// the time first.
constexpr int16_t kTimeParam = 1;
constexpr int32_t kNoMovieSide = 128;

}  // namespace

TMovieMap::TMovieMap() = default;

// Gives up this map's place among the movie's users, so that the movie does not keep a pointer to
// a dead map.
TMovieMap::~TMovieMap() {
    SetMovie(nullptr);
}

// The time goes in before the base class's parameters. Declaring another one ahead of it would
// make kTimeParam name the wrong value in GetTime and SetTime.
void TMovieMap::DescribeAnimation(TTimeBased& face) {
    face.SetParam(&mapTime_, GetParamName(kTimeName).GetBuffer(), kTimeID, kLongValue);
    TImageMap::DescribeAnimation(face);
}

// A source that is a plain image map passes on only the base part; this map then keeps its own
// movie and time.
void TMovieMap::CopyFrom(TImageMap& source, int32_t mode) {
    TImageMap::CopyFrom(source, mode);
    auto* movie = dynamic_cast<TMovieMap*>(&source);
    if (movie == nullptr) return;
    SetMovie(movie->movie_);
    mapTime_ = movie->mapTime_;
    greyConversion_ = movie->greyConversion_;
    extra_ = movie->extra_;
    // Needed even after SetMovie, which leaves the flag alone when both maps already use the same
    // movie.
    frameValid_ = 0;
}

void TMovieMap::GetMapSize(int32_t* width, int32_t* height, int16_t* depth) {
    if (movie_ == nullptr) return TImageMap::GetMapSize(width, height, depth);
    *width = movie_->GetWidth();
    *height = movie_->GetHeight();
    *depth = movie_->GetDepth();
}

// CheckParamForRead may store a new value in mapTime_ through the pointer given in
// DescribeAnimation, so the member is read only after the check.
int32_t TMovieMap::GetTime() {
    // A time the animation data moved needs its frame.
    if (GetTimeBased().CheckParamForRead(kTimeParam)) frameValid_ = 0;
    return mapTime_;
}

void TMovieMap::SetTime(int32_t time, const void* extra) {
    // Stored before the comparison, so a call with the same time still replaces the extra pointer
    // while the frame stays valid.
    extra_ = extra;
    if (time == mapTime_) return;
    mapTime_ = time;
    GetTimeBased().MarkModified(kTimeParam);
    frameValid_ = 0;
}

// Passes no extra pointer, so it also resets extra_ to null.
int32_t TMovieMap::SetMapTime(int32_t time) {
    SetTime(time);
    return 0;
}

// Null takes the movie away. Setting the same movie again changes neither its users nor the frame.
// Otherwise the new movie gains this user first, and movie_ already points to it when the old one
// is released.
void TMovieMap::SetMovie(TMovieReference* movie) {
    if (movie == movie_) return;
    if (movie != nullptr) movie->AddUser(this);
    TMovieReference* previous = movie_;
    movie_ = movie;
    frameValid_ = 0;
    if (previous != nullptr) previous->ReleaseUser(this);
}

void TMovieMap::UpdatePicture() {
    // The time first: the animation data may have moved it.
    GetTime();
    if (frameValid_ == 0) RefreshFrame();
}

// Without a movie, any picture that has tiles will do. With one, width, height and depth must all
// match, the movie's depth being passed through HeldDepth before it is compared.
bool TMovieMap::PictureFitsMovie() {
    return HasTiles() && (movie_ == nullptr || (GetWidth() == movie_->GetWidth() &&
                                                GetHeight() == movie_->GetHeight() &&
                                                GetDepth() == HeldDepth(movie_->GetDepth())));
}

// Draws at mapTime_ as it stands, without asking the animation data; UpdatePicture calls GetTime
// beforehand for that reason.
void TMovieMap::RefreshFrame() {
    // Movies read frames through the picture's cache and hand over the tiles: a cache of
    // the picture's own holds one buffer, so a map made without one (by a reader) shares
    // the application's.
    const TImageApplication* application = GetImageApplication();
    TileCache* shared = application != nullptr ? application->GetTileCache() : nullptr;
    if (GetCache() == nullptr && shared != nullptr) SetCache(shared);
    if (!PictureFitsMovie()) {
        if (movie_ == nullptr) {
            // With neither a movie nor tiles, the lookups still need a picture, so a small one of
            // depth 1 is made.
            Allocate(kNoMovieSide, kNoMovieSide, 1);
        } else {
            Allocate(movie_->GetWidth(), movie_->GetHeight(), movie_->GetDepth());
            // Only depths up to 8 take a colour table from the movie. The array it hands out is
            // freed here, and a movie that leaves the pointer null leaves the picture's table as
            // it is.
            if (movie_->GetDepth() <= 8) {
                uint32_t* entries = nullptr;
                int16_t count = 0;
                movie_->GetColorTable(&entries, &count);
                if (entries != nullptr) {
                    SetColorTable(entries, count);
                    FreeMemory(entries);
                }
            }
        }
    }
    if (movie_ != nullptr) movie_->ReadFrame(*this, mapTime_, false);
    if (greyConversion_ != 0 && GetDepth() == 8) {
        for (int32_t y = 0; y < GetHeight(); ++y)
            for (int32_t x = 0; x < GetWidth(); ++x) {
                MoveCursorForRead(x, y);
                RGB16 color;
                GetColorEntryRGB(ReadPixel8(), &color);
                // Green counts twice, so the sum reaches at most 4 * 65535 = 262140, and shifting
                // by 10 brings it to 0..255. The XOR turns the scale round: white gives 255 and is
                // stored as 0, black is stored as 255, and 0x8080 in all three channels gives 128
                // and is stored as 127.
                const uint32_t sum = uint32_t{color.red} + 2u * color.green + color.blue;
                // The cursor is set again because the pixel just read is overwritten in place.
                MoveCursor(x, y);
                WritePixel8(static_cast<uint8_t>((sum >> 10) ^ 0xFF));
            }
    }
    ForgetPicture();
    frameValid_ = 1;
}

// With a movie, its reference is written in place of the base class's full record, followed by the
// map fields. The animation data come last in both cases.
void TMovieMap::WriteFields(RStream& stream) {
    if (movie_ == nullptr) {
        TImageMap::WriteFields(stream);
    } else {
        TaggedText::PutTokenLong(stream, kStoredTag, 0);
        GetFileRefTable().WriteReference(stream, kMovieTag, kMovieTag,
                                         static_cast<RStreamable*>(movie_));
        WriteMapFields(stream);
    }
    GetTimeBased().WriteWithKeyword(stream, kAnimationTag);
}

void TMovieMap::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kAnimationTag:
            return GetTimeBased().Read(stream);
        case kMovieTag: {
            RStreamable* object = GetFileRefTable().ReadReference(stream, kMovieTag);
            // A kind registered under 'MOVI' makes movies; anything else is refused.
            auto* movie = dynamic_cast<TMovieReference*>(object);
            if (movie == nullptr) return RaiseFailure(kFailGeneral, 0);
            // Going through SetMovie makes the map a user of the movie and marks the frame stale.
            return SetMovie(movie);
        }
        default:
            TImageMap::ReadTag(tag, stream);
    }
}

// The type code appears twice: as the token from which ReadMapReference learns the kind, and as
// the kind of the reference itself. A movie map gives the tag, then a block with 'MMAP' 0 and the
// 'MDTA' reference.
void WriteMapReference(RStream& stream, uint32_t tag, TImageMap* map) {
    TaggedText::PutTokenAndBegin(stream, tag, false);
    TaggedText::PutTokenLong(stream, map->GetTypeCode(), 0);
    GetFileRefTable().WriteReference(stream, kMapDataTag, map->GetTypeCode(),
                                     static_cast<RStreamable*>(map));
    TaggedText::PutEnd(stream);
}

TImageMap* ReadMapReference(RStream& stream) {
    TaggedText::GetBegin(stream);
    const uint32_t kind = TaggedText::GetToken(stream);
    TaggedText::SkipValue(stream);
    // Only the two map kinds name maps; another kind's object would have no user.
    const bool isMap = kind == TImageMap::kTypeCode || kind == TMovieMap::kTypeCode;
    // The next token is read only when the kind is a map's.
    if (!isMap || TaggedText::GetToken(stream) != kMapDataTag) {
        RaiseFailure(kFailGeneral, 0);
        return nullptr;
    }
    // The cast relies on the kind check above, as StartSceneMaps registers makers of image maps
    // and movie maps under these two codes.
    auto* map = static_cast<TImageMap*>(GetFileRefTable().ReadReference(stream, kind));
    TaggedText::GetEnd(stream);
    return map;
}
