#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "drawing2d/ports/TDrawingPort.h"

// Points compared and printed in tests, found beside the point type itself.
inline bool operator==(const FixedVector2& a, const FixedVector2& b) {
    return a.x == b.x && a.y == b.y;
}
inline std::ostream& operator<<(std::ostream& out, const FixedVector2& p) {
    return out << std::hex << "(" << p.x.raw << ", " << p.y.raw << ")" << std::dec;
}

namespace test_support {

// One call a port received: its name, its points in order and one number (the handle
// kind, the circle radius, a group's type, a path style's fill flag, a hit position).
struct PortCall {
    std::string name;
    std::vector<FixedVector2> points;
    int32_t value = 0;

    friend bool operator==(const PortCall& a, const PortCall& b);
};
std::ostream& operator<<(std::ostream& out, const PortCall& call);

// A port that records every call and checks it against the calling grammar; a bare
// sequence of elements counts as the body of a drawing. A call out of order is noted in
// faults, with its position.
class RecordingTestPort : public TDrawingPort {
public:
    void BeginUpdate(const FixedVector2& corner1, const FixedVector2& corner2) override;
    void BeginDrawing(const TDrawingHeader& header) override;
    void BeginGroup(const TShapeAttributes& attributes) override;
    void BeginText(const TShapeAttributes& attributes, const TTextBox& box) override;
    void BeginPath(const FixedVector2& start, const TPaintStyle& style) override;
    void LineTo(const FixedVector2& end) override;
    void QuadraticTo(const FixedVector2& control, const FixedVector2& end) override;
    void CubicTo(const FixedVector2& control1, const FixedVector2& control2,
                 const FixedVector2& end) override;
    void EndPath() override;
    void DrawHandle(const FixedVector2& point, const HandleMark& mark) override;
    void DrawLine(const FixedVector2& from, const FixedVector2& to) override;
    void DrawTangentMark(const FixedVector2& point, const FixedVector2& direction,
                         uint8_t small) override;
    void BeginFontRun(const TTextStyle& textStyle, const TPaintStyle& paintStyle) override;
    void BeginGlyph(const TGlyphRecord& glyph) override;
    void EndGlyph() override;
    void EndFontRun() override;
    void DrawCircle(const FixedVector2& centre, FixedNumber radius) override;
    void EndText() override;
    void EndGroup() override;
    void EndDrawing() override;
    void BeginHitTest(int16_t h, int16_t v) override;
    bool EndHitTest() override;
    void BeginGradient(const TGradient& gradient) override;
    void AddGradientStop(const TGradientStop& stop) override;
    void EndGradient() override;
    void BeginPattern(const TPattern& pattern) override;
    void EndPattern() override;
    void BeginLayer(const TLayer& layer) override;
    void EndLayer() override;

    // The calls' names, separated by blanks.
    std::string Names() const;
    // Faults, and every element still open.
    std::vector<std::string> Faults() const;
    void Clear();

    std::vector<PortCall> calls;

protected:
    // The answer of EndHitTest; the recording port says nothing was covered.
    virtual bool Covered() { return false; }
    // The calls of each path drawn while a hit test is open, BeginPath first.
    std::vector<std::vector<PortCall>> hitPaths_;
    int16_t hitH_ = 0, hitV_ = 0;

private:
    enum class Open {
        kDrawing,
        kGroup,
        kText,
        kFontRun,
        kGlyph,
        kPath,
        kGradient,
        kPattern,
        kLayer
    };

    void Record(const char* name, std::vector<FixedVector2> points, int32_t value = 0);
    void Expect(bool inOrder, const char* name);
    bool Top(Open open) const { return !open_.empty() && open_.back() == open; }
    bool ElementAllowed() const;
    void Close(Open open, const char* name);

    std::vector<Open> open_;
    std::vector<std::string> faults_;
    bool sawDrawing_ = false;
    bool hitTesting_ = false;
};

}  // namespace test_support
