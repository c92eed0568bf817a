// The motion path of a position: the keys of its three tracks merged by time, and the
// sampled path with those keys put in between the samples.

#include <algorithm>
#include <array>

#include "foundation/containers/ElementArray.h"
#include "scene/animation/PositionParam.h"

namespace {

constexpr uint16_t kValueSize = 4;

int32_t ValueAt(const ElementArray& array, int32_t index) {
    return *static_cast<const int32_t*>(array.At(index));
}

void Append(ElementArray& array, int32_t value) {
    array.InsertAt(array.Count() + 1, &value);
}

void MakeEmpty(ElementArray& array) {
    array.FreeStorage();
    array.Init(kValueSize);
}

// The keys of one coordinate, and how far the merge has taken them.
struct Track {
    ElementArray values{kValueSize};
    ElementArray times{kValueSize};
    int32_t next = 1;

    bool HasKeyLeft() const { return next <= times.Count(); }
    int32_t NextTime() const { return ValueAt(times, next); }
};

using Tracks = std::array<Track, 3>;

void ReadKeys(TPositionParam& position, Tracks& tracks, int32_t begin, int32_t end) {
    for (int16_t n = 1; n <= 3; ++n) {
        Track& track = tracks[static_cast<size_t>(n - 1)];
        position.ReadKeyTimePosArray(n, begin, end, &track.values, &track.times);
    }
}

// The smallest time among the keys not merged yet; false when none is left.
bool NextKeyTime(const Tracks& tracks, int32_t& time) {
    bool found = false;
    for (const Track& track : tracks) {
        if (!track.HasKeyLeft()) continue;
        time = found ? std::min(time, track.NextTime()) : track.NextTime();
        found = true;
    }
    return found;
}

// At each merged time a coordinate with a key there gives the key's value, every other
// coordinate its animated value at that time.
void MergeKeys(TPositionParam& position, Tracks& tracks, std::array<ElementArray*, 3> outValues,
               ElementArray& outTimes) {
    const FixedVector3 current = position.GetPosition();
    const FixedNumber fallback[] = {current.x, current.y, current.z};
    int32_t time = 0;
    while (NextKeyTime(tracks, time)) {
        for (int16_t c = 0; c < 3; ++c) {
            Track& track = tracks[static_cast<size_t>(c)];
            int32_t value = fallback[c];
            if (track.HasKeyLeft() && track.NextTime() == time)
                value = ValueAt(track.values, track.next++);
            else
                position.CalculateParam(&value, static_cast<int16_t>(c + 1), time);
            Append(*outValues[static_cast<size_t>(c)], value);
        }
        Append(outTimes, time);
    }
}

}  // namespace

void TPositionParam::GetKeyTimes(ElementArray& outTimes, int32_t begin, int32_t end) {
    if (outTimes.ElementSize() == 0) outTimes.Init(kValueSize);
    Tracks tracks;
    ReadKeys(*this, tracks, begin, end);
    int32_t time = 0;
    while (NextKeyTime(tracks, time)) {
        for (Track& track : tracks)
            if (track.HasKeyLeft() && track.NextTime() == time) track.next++;
        Append(outTimes, time);
    }
}

void TPositionParam::GetPathSamples(ElementArray& outX, ElementArray& outY, ElementArray& outZ,
                                    ElementArray& outTimes, int32_t begin, int32_t end,
                                    int32_t step, ElementArray& outKeyX, ElementArray& outKeyY,
                                    ElementArray& outKeyZ, ElementArray& outKeyTimes) {
    for (ElementArray* array :
         {&outX, &outY, &outZ, &outKeyX, &outKeyY, &outKeyZ, &outTimes, &outKeyTimes})
        MakeEmpty(*array);
    std::array<ElementArray, 3> samples{ElementArray(kValueSize), ElementArray(kValueSize),
                                        ElementArray(kValueSize)};
    for (int16_t n = 1; n <= 3; ++n)
        ReadAnimDataArray(n, begin, end, step, &samples[static_cast<size_t>(n - 1)]);
    Tracks tracks;
    ReadKeys(*this, tracks, begin, end);
    MergeKeys(*this, tracks, {&outKeyX, &outKeyY, &outKeyZ}, outKeyTimes);

    const int32_t sampleCount =
        std::min({samples[0].Count(), samples[1].Count(), samples[2].Count()});
    // A step that does not move forward still gives the samples at begin and end.
    const int64_t stride = step > 0 ? step : std::max<int64_t>(int64_t{end} - begin, 1);
    int32_t key = 1;
    int64_t sampleTime = begin;
    for (int32_t i = 1; i <= sampleCount; ++i, sampleTime += stride) {
        const auto time = static_cast<int32_t>(std::min<int64_t>(sampleTime, end));
        for (; key <= outKeyTimes.Count() && ValueAt(outKeyTimes, key) <= time; ++key) {
            if (ValueAt(outKeyTimes, key) == time) continue;
            Append(outX, ValueAt(outKeyX, key));
            Append(outY, ValueAt(outKeyY, key));
            Append(outZ, ValueAt(outKeyZ, key));
            Append(outTimes, ValueAt(outKeyTimes, key));
        }
        Append(outX, ValueAt(samples[0], i));
        Append(outY, ValueAt(samples[1], i));
        Append(outZ, ValueAt(samples[2], i));
        Append(outTimes, time);
        if (time == end) break;
    }
}
