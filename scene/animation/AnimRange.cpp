/*
 * Converts between animation time and frame numbers, and keeps the choice of movie writer as a
 * type code plus an options block. The writer object itself is only a cache: GetMovieWriter clones
 * it on demand from the application's installed writers, and changes of code or options drop it so
 * that the next request builds a matching one. The range owns both the clone and the options and
 * deletes them. Tagged reading and writing carry the times, rate, code and options, but not the
 * clone.
 */
#include "scene/animation/AnimRange.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RStream.h"
#include "foundation/text/TaggedText.h"
#include "images/app/ImageApplication.h"
#include "images/movies/DataBlock.h"
#include "images/movies/MovieWriter.h"

namespace {

// Pins a 64-bit result to the nearest 32-bit limit instead of letting the cast wrap.
int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

bool IsAllowedRate(int64_t rate) {
    return rate >= TAnimRange::kLowestFrameRate && rate <= TAnimRange::kHighestFrameRate;
}

}  // namespace

// With no application or no default writer, the code stays 0 and there are no options.
TAnimRange::TAnimRange() {
    TImageApplication* application = GetImageApplication();
    if (application == nullptr) return;
    if (TMovieWriter* writer = application->GetDefaultMovieWriter()) SetMovieWriter(writer);
}

TAnimRange::~TAnimRange() {
    delete writerOptions_;
    delete movieWriter_;
}

void TAnimRange::CopyFrom(const TAnimRange& other) {
    if (&other == this) return;
    begin_ = other.begin_;
    end_ = other.end_;
    frameRate_ = other.frameRate_;
    movieWriterCode_ = other.movieWriterCode_;
    // The clone belongs to the old code and options, so it goes; the next GetMovieWriter call
    // makes one for the copied values.
    DropWriter();
    ReplaceOptions(other.writerOptions_ != nullptr ? other.writerOptions_->Clone() : nullptr);
}

// Pins to the current end: with the end at 3600, asking for 5000 stores 3600. To move the whole
// range later, set the end first.
void TAnimRange::SetBeginTime(int32_t time) {
    begin_ = std::min(time, end_);
}

void TAnimRange::SetEndTime(int32_t time) {
    end_ = std::max(time, begin_);
}

void TAnimRange::SetFrameRate(int16_t rate) {
    if (!IsAllowedRate(rate)) return RaiseFailure(kFailGeneral, 0);
    frameRate_ = rate;
}

// Whole seconds and the rest apart, so that rates that do not divide 1800 count right.
int32_t TAnimRange::GetFrameCount() const {
    const int64_t span = int64_t{end_} - begin_;
    const int64_t rate = frameRate_;
    // Rounds down, and the frame at the end time is not counted. From 0 to 3600 at rate 6 this
    // gives 0 + 6·2 = 12 frames; a span of 2000 at rate 7 gives 1400/1800 = 0 plus 7·1 = 7.
    return Saturated(rate * (span % kTicksPerSecond) / kTicksPerSecond +
                     rate * (span / kTicksPerSecond));
}

int32_t TAnimRange::GetFrameTime(int32_t frame) const {
    // Whole-number division: rate 7 steps 257 ticks, so frame 8 lies at 1799 rather than 1800.
    // TimeToFrame must use the same step for the two to agree.
    const int64_t step = kTicksPerSecond / frameRate_;
    return Saturated(begin_ + step * (int64_t{frame} - 1));
}

int32_t TAnimRange::TimeToFrame(int32_t time, int32_t offset, bool clamp) const {
    const int64_t step = kTicksPerSecond / frameRate_;
    const int64_t since = int64_t{time} - begin_;
    const int64_t frame = since / step + 1;
    int64_t result = frame + offset;
    // Between frames a negative offset counts from the following frame, hence the added 1. With
    // begin 0 and step 300, time 450 lies after frame 2: offset 0 gives 2, -1 gives 2 and +1 gives
    // 3. At time 600, exactly frame 3, -1 also gives 2.
    if (since % step != 0 && offset <= 0) result = offset == 0 ? frame : frame + offset + 1;
    // The lower bound is applied last, so an empty range with a count of 0 still yields frame 1.
    if (clamp) result = std::max<int64_t>(std::min<int64_t>(result, GetFrameCount()), 1);
    return Saturated(result);
}

TMovieWriter* TAnimRange::GetMovieWriter() {
    if (movieWriter_ != nullptr) return movieWriter_;
    TImageApplication* application = GetImageApplication();
    TMovieWriter* installed =
        application != nullptr ? application->FindMovieWriterByType(movieWriterCode_) : nullptr;
    if (installed == nullptr) return nullptr;
    // The installed writer stays with the application; this range works on its own clone, so
    // setting options leaves the installed one alone. A null clone is not remembered as a failure,
    // and the next call tries again.
    movieWriter_ = installed->Clone();
    if (movieWriter_ != nullptr && writerOptions_ != nullptr)
        movieWriter_->SetOptions(*writerOptions_);
    return movieWriter_;
}

void TAnimRange::SetMovieWriter(TMovieWriter* writer) {
    // Code and options are taken before DropWriter runs, because the argument may be the very
    // clone that DropWriter deletes.
    movieWriterCode_ = writer != nullptr ? writer->GetFileType().GetTypeCode() : 0;
    ReplaceOptions(writer != nullptr ? writer->GetOptions() : nullptr);
    DropWriter();
}

void TAnimRange::ReplaceOptions(TDataBlock* options) {
    delete writerOptions_;
    writerOptions_ = options;
}

// The kept writer goes with the code or options it was made for.
void TAnimRange::DropWriter() {
    delete movieWriter_;
    movieWriter_ = nullptr;
}

// "n,d" for n/d seconds; the time stays as it was when d is 0 or the ticks leave 32 bits.
void TAnimRange::ReadTime(int32_t& time, RStream& stream) {
    int32_t count = 0;
    stream.ReadLong(count);
    uint8_t separator = 0;
    stream.Read(&separator, 1);
    int32_t perSecond = 0;
    stream.ReadLong(perSecond);
    if (perSecond == kTicksPerSecond) {
        time = count;
        return;
    }
    if (perSecond == 0) return RaiseFailure(kFailIO, 0);
    // Multiplies in 64 bits before dividing, to keep fractions of a second: "48,24" gives
    // 48·1800/24 = 3600 ticks.
    const int64_t ticks = int64_t{count} * kTicksPerSecond / perSecond;
    if (ticks != Saturated(ticks)) return RaiseFailure(kFailIO, 0);
    time = static_cast<int32_t>(ticks);
}

void TAnimRange::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kFrameRateTag: {
            const int32_t rate = TaggedText::GetLong(stream);
            if (!IsAllowedRate(rate)) return RaiseFailure(kFailIO, 0);
            frameRate_ = static_cast<int16_t>(rate);
            return;
        }
        case kMovieWriterTag: {
            const auto code = static_cast<uint32_t>(TaggedText::GetLong(stream));
            // An unchanged code keeps the clone, which still fits.
            if (code != movieWriterCode_) DropWriter();
            movieWriterCode_ = code;
            return;
        }
        case kBeginTag:
            return ReadTime(begin_, stream);
        case kEndTag:
            return ReadTime(end_, stream);
        case kWriterOptionsTag: {
            // The new block is held apart until it has been read, so an exception from ReadFrom
            // frees it and leaves the old options in place.
            auto options = std::make_unique<TDataBlock>();
            options->ReadFrom(stream);
            ReplaceOptions(options.release());
            DropWriter();
            return;
        }
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

void TAnimRange::WriteFields(RStream& stream) {
    // Without these tags a reader keeps the times it already has, which are 0 and 3600 in a new
    // object.
    if (writeRange_ != 0) {
        const int32_t begin[] = {begin_, kTicksPerSecond};
        const int32_t end[] = {end_, kTicksPerSecond};
        TaggedText::PutTokenLongList(stream, kBeginTag, 2, begin);
        TaggedText::PutTokenLongList(stream, kEndTag, 2, end);
    }
    TaggedText::PutTokenLong(stream, kFrameRateTag, frameRate_);
    TaggedText::PutTokenLong(stream, kMovieWriterTag, static_cast<int32_t>(movieWriterCode_));
    if (writerOptions_ != nullptr) writerOptions_->WriteTagged(stream, kWriterOptionsTag);
}
