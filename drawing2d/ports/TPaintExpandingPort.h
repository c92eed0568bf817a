#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "drawing2d/ports/TDrawingPort.h"
#include "drawing2d/ports/TRecordingPort.h"

// The base of ports that can paint only plain colours. It follows the drawing state (the
// composed group transform and the current style, with their stacks), keeps the gradient
// and pattern definitions sent into it, and turns each path or group painted with a
// gradient or a pattern into plain calls sent back into its own operations: a clipping
// group whose outline is the recorded element, holding colour bands (linear), nested
// discs (radial) or repeated tiles (pattern). A kind for which SupportsPaintKind answers
// true passes through unexpanded.
//
// Subclasses paint what arrives while nothing is being recorded (IsRecording); what is
// recorded reaches them again as part of the expansion. Inconsistent definitions and
// expansions fail with -1.
class TPaintExpandingPort : public TDrawingPort {
public:
    // Limits of the expansion: the bands of a gradient, and the tiles of one pattern fill.
    // Only the tiles that meet the clip count; a grid still larger is drawn at the device's
    // resolution: blocks of tiles at least a device pixel wide, each drawn as one tile
    // scaled to the block, as few as the limit allows.
    static constexpr int32_t kMostBands = 32767;
    static constexpr int64_t kMostTiles = 65536;

    TPaintExpandingPort();
    ~TPaintExpandingPort() override;
    TPaintExpandingPort(const TPaintExpandingPort&) = delete;
    TPaintExpandingPort& operator=(const TPaintExpandingPort&) = delete;

    void BeginGroup(const TShapeAttributes& attributes) override;
    void BeginPath(const FixedVector2& start, const TPaintStyle& style) override;
    void LineTo(const FixedVector2& end) override;
    void QuadraticTo(const FixedVector2& control, const FixedVector2& end) override;
    void CubicTo(const FixedVector2& control1, const FixedVector2& control2,
                 const FixedVector2& end) override;
    void EndPath() override;
    void EndGroup() override;
    void BeginGradient(const TGradient& gradient) override;
    void AddGradientStop(const TGradientStop& stop) override;
    void EndGradient() override;
    void BeginPattern(const TPattern& pattern) override;
    void EndPattern() override;

    // 16 bands per stop, computed without wrapping and kept to kMostBands.
    static int32_t CountBands(int32_t stops);

protected:
    // An element that needs expansion, or a pattern tile, is being recorded.
    bool IsRecording() const { return recording_ != nullptr; }
    const TTransform2D& GetCurrentTransform() const { return currentTransform_; }
    const TPaintStyle& GetCurrentStyle() const { return currentStyle_; }
    // The box that painting is clipped to, in the drawing's own coordinates (outside every
    // group transform); false, as here, for a receiver without a clip.
    virtual bool GetClipBox(FixedVector2& minimum, FixedVector2& maximum);

private:
    struct GradientDefinition {
        TGradient gradient;
        std::vector<TGradientStop> stops;
    };
    struct PatternDefinition {
        TPattern pattern;
        std::unique_ptr<TRecordingPort> tile;
    };

    bool NeedsExpansion(const TPaintStyle& style);
    void StartRecording(const TPaintStyle& style);
    void ExpandWhenComplete();
    // The definition a reference names, with the reference's geometry; false after -1.
    bool ResolveGradient(GradientDefinition& definition);
    const PatternDefinition* ResolvePattern();
    void FillGradient(const GradientDefinition& definition, const FixedVector2& minimum,
                      const FixedVector2& maximum);
    void FillLinear(const GradientDefinition& definition, const FixedVector2& minimum,
                    const FixedVector2& maximum);
    void FillRadial(const GradientDefinition& definition, const FixedVector2& minimum,
                    const FixedVector2& maximum);
    void FillPattern(const PatternDefinition& definition, const FixedVector2& minimum,
                     const FixedVector2& maximum);
    // The tiles over the area (in tile coordinates), within the clip box when there is one.
    void FillTiles(const PatternDefinition& definition, const TTransform2D& transform,
                   const FixedVector2& minimum, const FixedVector2& maximum,
                   const TTransform2D& drawingToTiles);
    // How many tiles wide a block drawn as one tile is: 1 while the tiles fit the limit.
    int64_t TileBlockSize(const TTransform2D& drawingToTiles, int64_t sizeX, int64_t sizeY,
                          int64_t columns, int64_t rows);
    // A closed path through the four corners.
    void SendBand(const FixedVector2 corners[4], const TPaintStyle& style);

    std::unique_ptr<GradientDefinition> openGradient_;
    std::vector<std::unique_ptr<GradientDefinition>> gradients_;
    std::unique_ptr<PatternDefinition> openPattern_;
    std::vector<std::unique_ptr<PatternDefinition>> patterns_;
    std::unique_ptr<TRecordingPort> recording_;
    TPaintStyle expansionStyle_;
    TTransform2D currentTransform_;
    TPaintStyle currentStyle_;
    std::vector<TTransform2D> transformStack_;
    std::vector<TPaintStyle> styleStack_;
};
