/*
 * Logs each port call in calls and checks nesting with a stack of open elements. A method first
 * checks its place through Expect, then records itself, and Begin and End calls push and pop the
 * stack. A misplaced call adds a fault but is still recorded, so a test can look at the whole
 * sequence. While a hit test is open, path calls are also copied to hitPaths_, from which a
 * derived class can answer in Covered.
 */
#include "tests/support/drawing2d/RecordingTestPort.h"

namespace test_support {

bool operator==(const PortCall& a, const PortCall& b) {
    // Comparing the sizes first keeps the loop within b.points.
    if (a.name != b.name || a.value != b.value || a.points.size() != b.points.size()) return false;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y) return false;
    return true;
}

// Coordinates print as raw hex and a value of 0 is left out: a line to (1.0, 0) prints as
// LineTo(10000,0).
std::ostream& operator<<(std::ostream& out, const PortCall& call) {
    out << call.name << "(";
    for (size_t i = 0; i < call.points.size(); ++i)
        out << (i ? " " : "") << std::hex << call.points[i].x.raw << "," << call.points[i].y.raw
            << std::dec;
    return out << ")" << (call.value ? " " + std::to_string(call.value) : "");
}

void RecordingTestPort::Record(const char* name, std::vector<FixedVector2> points, int32_t value) {
    calls.push_back({name, std::move(points), value});
    if (!hitTesting_) return;
    if (calls.back().name == "BeginPath") hitPaths_.emplace_back();
    // The call is copied if a path is on top of the stack at this moment, so the order of pushing
    // and recording in the callers matters. The list is empty when the path was begun before the
    // hit test; its remaining calls are then not collected.
    if (Top(Open::kPath) && !hitPaths_.empty()) hitPaths_.back().push_back(calls.back());
}

void RecordingTestPort::Expect(bool inOrder, const char* name) {
    // Runs before the call is recorded, so the position is the call's own index in calls, from 0.
    if (!inOrder) faults_.push_back(std::string(name) + " at call " + std::to_string(calls.size()));
}

bool RecordingTestPort::ElementAllowed() const {
    // Text, font runs, glyphs, paths and gradients are missing here: a group, path or layer begun
    // directly inside one of them is a fault.
    return open_.empty() || Top(Open::kDrawing) || Top(Open::kGroup) || Top(Open::kPattern) ||
           Top(Open::kLayer);
}

void RecordingTestPort::Close(Open open, const char* name) {
    Expect(Top(open), name);
    // On a mismatch the stack stays as it is. BeginGroup, BeginPath, EndGroup gives the fault
    // "EndGroup at call 2", and Faults then also reports 2 elements left open.
    if (Top(open)) open_.pop_back();
    Record(name, {});
}

void RecordingTestPort::BeginUpdate(const FixedVector2& corner1, const FixedVector2& corner2) {
    // An update must precede the first drawing; sawDrawing_ stays set after EndDrawing, until
    // Clear. The update itself opens no element.
    Expect(open_.empty() && !sawDrawing_, "BeginUpdate");
    Record("BeginUpdate", {corner1, corner2});
}

void RecordingTestPort::BeginDrawing(const TDrawingHeader&) {
    Expect(open_.empty(), "BeginDrawing");
    sawDrawing_ = true;
    Record("BeginDrawing", {});
    open_.push_back(Open::kDrawing);
}

void RecordingTestPort::BeginGroup(const TShapeAttributes& attributes) {
    Expect(ElementAllowed(), "BeginGroup");
    Record("BeginGroup", {}, attributes.type);
    open_.push_back(Open::kGroup);
}

void RecordingTestPort::BeginText(const TShapeAttributes&, const TTextBox&) {
    Expect(ElementAllowed(), "BeginText");
    Record("BeginText", {});
    open_.push_back(Open::kText);
}

void RecordingTestPort::BeginPath(const FixedVector2& start, const TPaintStyle& style) {
    Expect(ElementAllowed(), "BeginPath");
    // Pushed before recording, unlike the other elements, so that Record sees an open path and
    // puts BeginPath itself into hitPaths_.
    open_.push_back(Open::kPath);
    Record("BeginPath", {start}, style.hasFill);
}

void RecordingTestPort::LineTo(const FixedVector2& end) {
    Expect(Top(Open::kPath), "LineTo");
    Record("LineTo", {end});
}

void RecordingTestPort::QuadraticTo(const FixedVector2& control, const FixedVector2& end) {
    Expect(Top(Open::kPath), "QuadraticTo");
    Record("QuadraticTo", {control, end});
}

void RecordingTestPort::CubicTo(const FixedVector2& control1, const FixedVector2& control2,
                                const FixedVector2& end) {
    Expect(Top(Open::kPath), "CubicTo");
    Record("CubicTo", {control1, control2, end});
}

void RecordingTestPort::EndPath() {
    // Close pops the path before recording, so EndPath stays out of hitPaths_.
    Close(Open::kPath, "EndPath");
}

void RecordingTestPort::DrawHandle(const FixedVector2& point, const HandleMark& mark) {
    // Handles, lines, tangent marks and circles are accepted anywhere, with no check of their
    // place.
    Record("DrawHandle", {point}, mark.kind);
}

void RecordingTestPort::DrawLine(const FixedVector2& from, const FixedVector2& to) {
    Record("DrawLine", {from, to});
}

void RecordingTestPort::DrawTangentMark(const FixedVector2& point, const FixedVector2& direction,
                                        uint8_t small) {
    Record("DrawTangentMark", {point, direction}, small);
}

void RecordingTestPort::BeginFontRun(const TTextStyle&, const TPaintStyle&) {
    // Text nests strictly: a font run directly in a text, a glyph directly in a font run.
    Expect(Top(Open::kText), "BeginFontRun");
    Record("BeginFontRun", {});
    open_.push_back(Open::kFontRun);
}

void RecordingTestPort::BeginGlyph(const TGlyphRecord&) {
    Expect(Top(Open::kFontRun), "BeginGlyph");
    Record("BeginGlyph", {});
    open_.push_back(Open::kGlyph);
}

void RecordingTestPort::EndGlyph() {
    Close(Open::kGlyph, "EndGlyph");
}

void RecordingTestPort::EndFontRun() {
    Close(Open::kFontRun, "EndFontRun");
}

void RecordingTestPort::DrawCircle(const FixedVector2& centre, FixedNumber radius) {
    Record("DrawCircle", {centre}, radius);
}

void RecordingTestPort::EndText() {
    Close(Open::kText, "EndText");
}

void RecordingTestPort::EndGroup() {
    Close(Open::kGroup, "EndGroup");
}

void RecordingTestPort::EndDrawing() {
    Close(Open::kDrawing, "EndDrawing");
}

void RecordingTestPort::BeginHitTest(int16_t h, int16_t v) {
    Expect(!hitTesting_, "BeginHitTest");
    // Packs both coordinates into one number: h = 2, v = 3 gives 131075, and a negative v borrows
    // from h, so 2 and -1 give 131071.
    Record("BeginHitTest", {}, h * 65536 + v);
    // The hit test is a flag and not an entry on the stack, so it may begin or end inside any
    // element.
    hitTesting_ = true;
    hitH_ = h;
    hitV_ = v;
    hitPaths_.clear();
}

bool RecordingTestPort::EndHitTest() {
    Expect(hitTesting_, "EndHitTest");
    Record("EndHitTest", {});
    hitTesting_ = false;
    // The gathered paths are kept until the next BeginHitTest or Clear, so Covered can still read
    // them here.
    return Covered();
}

void RecordingTestPort::BeginGradient(const TGradient&) {
    Expect(ElementAllowed(), "BeginGradient");
    Record("BeginGradient", {});
    open_.push_back(Open::kGradient);
}

void RecordingTestPort::AddGradientStop(const TGradientStop&) {
    // Stops are not elements: they need a gradient on top and push nothing.
    Expect(Top(Open::kGradient), "AddGradientStop");
    Record("AddGradientStop", {});
}

void RecordingTestPort::EndGradient() {
    Close(Open::kGradient, "EndGradient");
}

void RecordingTestPort::BeginPattern(const TPattern&) {
    Expect(ElementAllowed(), "BeginPattern");
    Record("BeginPattern", {});
    open_.push_back(Open::kPattern);
}

void RecordingTestPort::EndPattern() {
    Close(Open::kPattern, "EndPattern");
}

void RecordingTestPort::BeginLayer(const TLayer&) {
    Expect(ElementAllowed(), "BeginLayer");
    Record("BeginLayer", {});
    open_.push_back(Open::kLayer);
}

void RecordingTestPort::EndLayer() {
    Close(Open::kLayer, "EndLayer");
}

std::string RecordingTestPort::Names() const {
    std::string names;
    for (const PortCall& call : calls) names += (names.empty() ? "" : " ") + call.name;
    return names;
}

std::vector<std::string> RecordingTestPort::Faults() const {
    // Works on a copy, so asking in the middle of a drawing does not leave the still open elements
    // behind as lasting faults.
    std::vector<std::string> faults = faults_;
    if (!open_.empty()) faults.push_back(std::to_string(open_.size()) + " elements left open");
    if (hitTesting_) faults.push_back("hit test left open");
    return faults;
}

void RecordingTestPort::Clear() {
    calls.clear();
    faults_.clear();
    open_.clear();
    hitPaths_.clear();
    // Resetting sawDrawing_ lets a new sequence start with BeginUpdate again.
    sawDrawing_ = hitTesting_ = false;
}

}  // namespace test_support
