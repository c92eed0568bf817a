#pragma once
#include <cstdint>

#include "foundation/memory/PooledObject.h"
#include "foundation/text/RStreamable.h"

class TDataBlock;
class TMovieWriter;

// The output range of an animation: begin and end in ticks of 1/1800 second, frames per
// second and the movie writer with its options. Frame numbers start at 1; frame n lies at
// begin + (1800 div rate)·(n − 1), so at rates that do not divide 1800 the frames drift
// from whole seconds.
//
// The rate stays within 1 to 1800 (above 1800 the step 1800 div rate would be 0): SetFrameRate
// refuses other values with -1, the reader with -36, as it refuses a time of zero
// denominator or beyond 32 bits. A refused value changes nothing.
class TAnimRange : public PooledObject, public RStreamable {
public:
    static constexpr int32_t kTicksPerSecond = 1800;
    static constexpr int16_t kLowestFrameRate = 1;
    static constexpr int16_t kHighestFrameRate = 1800;
    static constexpr int32_t kDefaultEnd = 3600;
    static constexpr int16_t kDefaultFrameRate = 6;

    static constexpr uint32_t kBeginTag = FourCharCode("begT");
    static constexpr uint32_t kEndTag = FourCharCode("endT");
    static constexpr uint32_t kFrameRateTag = FourCharCode("FSec");
    static constexpr uint32_t kMovieWriterTag = FourCharCode("MOVW");
    static constexpr uint32_t kWriterOptionsTag = FourCharCode("WOPT");

    // The image application's default movie writer, when there is one.
    TAnimRange();
    ~TAnimRange() override;
    TAnimRange(const TAnimRange&) = delete;
    TAnimRange& operator=(const TAnimRange&) = delete;

    // Range, rate, writer code and a copy of the options; the writer is found again.
    void CopyFrom(const TAnimRange& other);

    int32_t GetBeginTime() const { return begin_; }
    int32_t GetEndTime() const { return end_; }
    int16_t GetFrameRate() const { return frameRate_; }
    // Never beyond the end.
    void SetBeginTime(int32_t time);
    // Never before the begin.
    void SetEndTime(int32_t time);
    void SetFrameRate(int16_t rate);
    bool WritesRange() const { return writeRange_ != 0; }
    void SetWritesRange(bool writes) { writeRange_ = writes ? 1 : 0; }

    int32_t GetFrameCount() const;
    int32_t GetFrameTime(int32_t frame) const;
    // The frame at the time plus offset; between frames, offset 0 gives the frame before
    // and a negative offset counts from the frame after. Clamped to 1 .. GetFrameCount.
    int32_t TimeToFrame(int32_t time, int32_t offset, bool clamp) const;

    uint32_t GetMovieWriterCode() const { return movieWriterCode_; }
    // The image application's writer of the stored code, a copy kept with the options
    // handed to it; null when no writer has the code.
    TMovieWriter* GetMovieWriter();
    // Takes the writer's code and its current options; null stores none.
    void SetMovieWriter(TMovieWriter* writer);
    // Null when there are none.
    const TDataBlock* GetWriterOptions() const { return writerOptions_; }

    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

private:
    void ReadTime(int32_t& time, RStream& stream);
    void ReplaceOptions(TDataBlock* options);
    void DropWriter();

    uint8_t writeRange_ = 1;
    int32_t begin_ = 0;
    int32_t end_ = kDefaultEnd;
    int16_t frameRate_ = kDefaultFrameRate;
    uint32_t movieWriterCode_ = 0;
    TMovieWriter* movieWriter_ = nullptr;
    TDataBlock* writerOptions_ = nullptr;
};
