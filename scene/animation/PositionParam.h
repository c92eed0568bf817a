#pragma once
#include <cstdint>

#include "components/TimeBased.h"
#include "foundation/geometry/FixedVector.h"

class ElementArray;

// Whether a change of one coordinate keys all three (the shell's switch; on by default).
bool AreCoordinatesKeyedTogether();
void SetCoordinatesKeyedTogether(bool together);

// Three fixed-point coordinates animated one track each: parameters 1, 2 and 3 of the
// kind's ids, all 'qfix', named by parameter names 2, 3 and 4.
class TCoordinateParams : public TTimeBased {
public:
    struct Kind {
        uint32_t groupType;
        uint32_t ids[3];
    };

    void DescribeParams() override;
    FixedVector3 GetCoordinates() const;
    // The target gets this object's data (mode 1) and its coordinates.
    void CopyTo(int32_t mode, TCoordinateParams* target);

    FixedNumber x;
    FixedNumber y;
    FixedNumber z;

protected:
    explicit TCoordinateParams(const Kind& kind) : kind_(&kind) {}
    // Stores what differs and marks it modified: all three when the coordinates are keyed
    // together, else each changed one in the order x, y, z.
    void SetCoordinates(const FixedVector3& value);

private:
    const Kind* kind_;
};

// The position of a transform, with the data of its motion path.
class TPositionParam : public TCoordinateParams {
public:
    TPositionParam();

    void SetPosition(const FixedVector3& position) { SetCoordinates(position); }
    FixedVector3 GetPosition() const { return GetCoordinates(); }

    // Appends the union of the three tracks' key times in [begin, end], ascending, each once.
    void GetKeyTimes(ElementArray& outTimes, int32_t begin, int32_t end);
    // The path sampled from begin to end every step ticks (the last sample at end) with
    // the keys merged in by time, and the keys alone: at a key time of any coordinate the
    // others give their animated value. The value arrays are made anew, the time arrays
    // emptied; all hold 32-bit values.
    void GetPathSamples(ElementArray& outX, ElementArray& outY, ElementArray& outZ,
                        ElementArray& outTimes, int32_t begin, int32_t end, int32_t step,
                        ElementArray& outKeyX, ElementArray& outKeyY, ElementArray& outKeyZ,
                        ElementArray& outKeyTimes);
};

// The per-axis scale of a scene node.
class TScaleParam : public TCoordinateParams {
public:
    TScaleParam();

    void SetScale(const FixedVector3& scale) { SetCoordinates(scale); }
    FixedVector3 GetScale() const { return GetCoordinates(); }
};
