#pragma once
#include <cstdint>

#include "drawing2d/values/Transform2D.h"
#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedVector.h"

class T2DShape;
class TDrawingPort;
struct PathPoint;

// A rectangle of the shape model: minimum x, maximum x, minimum y, maximum y. The empty
// rectangle runs from +32767.0 down to -32767.0, so that any union starting from it takes
// the other side's values.
struct ShapeRect {
    static constexpr ShapeRect Empty() { return {kFixedMax, kFixedMin, kFixedMax, kFixedMin}; }

    void Add(FixedNumber x, FixedNumber y);
    void Add(const ShapeRect& other);
    bool Contains(const FixedVector2& p) const;
    // The larger of width and height, exactly.
    int64_t LargerSide() const;
    friend bool operator==(const ShapeRect&, const ShapeRect&) = default;

    FixedNumber minX, maxX, minY, maxY;
};

// Maps drawing points into a view and back; views of the 3D program place drawings on
// planes in space with it. Without a mapper a view position equals the drawing position.
class TPointMapper {
public:
    virtual ~TPointMapper() = default;
    // (x, y, depth) to a view position.
    virtual void MapToView(const FixedVector3& point, FixedVector2& view) = 0;
    // A view position back to drawing coordinates; what goes into the three inverse
    // values is the mapper's own business.
    virtual void MapFromView(const FixedVector2& view, FixedVector3& inverse,
                             FixedVector2& drawing) = 0;
};

// Hit parts, also the hit-test flags: a hit test looks only for the parts whose bits are set.
enum ShapeHitPart : int16_t {
    kHitFill = 1,
    kHitOutline = 2,
    kHitAnchor = 4,
    kHitControl = 8,  // also end handles
    kHitGroupInside = 16,
    kHitGroupCorner = 32,
};

// The question a hit test answers: where the click was on the device, in the view and in
// drawing coordinates.
struct ShapeHitRecord {
    ShapeHitRecord(int16_t h, int16_t v, TDrawingPort& port, TPointMapper* mapper);

    int16_t deviceH, deviceV;
    FixedVector2 viewPosition;
    FixedVector3 inverseValues;
    FixedVector2 drawingPosition;
    TPointMapper* mapper;
};

// A hit test's answer. Part 2: first is the segment, second the curve parameter (0 .. 1.0).
// Parts 4 and 8: point is the point hit and second its segment (0 for a lone start point
// and for end handles); first is the anchor's index for part 4. Part 32: first is the
// corner's column (0 minimum x, 1 maximum x), second its row (0 minimum y, 1 maximum y).
struct ShapeHit {
    T2DShape* shape = nullptr;
    int16_t part = 0;
    int32_t first = 0;
    int32_t second = 0;
    PathPoint* point = nullptr;
};

// Which shapes CountMatching and CollectMatching take.
struct ShapeMatch {
    uint8_t descend = 0;         // groups pass the query to their children
    uint8_t all = 0;             // every shape counts as selected
    uint8_t groupsOnly = 0;      // paths never match
    uint8_t compoundOnly = 0;    // paths never match, groups only of type 1
    uint8_t partlySelected = 0;  // a path with any point selected matches
    uint8_t texts = 0;           // texts are taken whole and paths never match
};

// What DrawTransformed draws through. With ownStyle a path keeps its own paint style;
// otherwise it is drawn as a hairline.
struct ShapeDrawContext {
    TTransform2D transform;
    TPointMapper* mapper = nullptr;
    FixedNumber depth = 0;
    int32_t ownStyle = 0;
};

// A drawing call out of order, or a shape that is not where an operation expects it.
inline constexpr int16_t kFailDrawingOrder = 1013;

// The click flag bytes that shapes read: toggle the selection, and take the whole path.
inline constexpr int32_t kClickToggleByte = 3;
inline constexpr int32_t kClickWholePathByte = 5;

// Operations of the shape model whose bodies are not there fail as abstract calls do
// (-3); without a catch frame the raise returns and the caller answers nothing.
void FailNotImplemented();
