/*
 * Checks that a CellSet hands its rectangles to a port one at a time, in list order, for both
 * framing and painting. A logging port turns each call into text, and the log is compared as a
 * whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/geometry/RectList.h"
#include "platform/ports/RGDPort.h"

namespace {

// Notes the rectangles framed and painted, in order.
class RectLoggingPort : public RGDPort {
public:
    void FrameRect(const ShortRect& rect) override { Note("frame", rect); }
    void PaintRect(const ShortRect& rect) override { Note("paint", rect); }

    void Note(const char* name, const ShortRect& r) {
        calls.push_back(std::string(name) + " " + std::to_string(r.left) + "," +
                        std::to_string(r.top) + "," + std::to_string(r.right) + "," +
                        std::to_string(r.bottom));
    }

    std::vector<std::string> calls;
};

// ShortRect stores top before left, so the values are reordered here.
ShortRect LTRB(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    return {top, left, bottom, right};
}

}  // namespace

TEST(CellSetDrawing, FramesAndPaintsEveryRectangleInListOrder) {
    CellSet set;
    set.AddRect(LTRB(0, 0, 10, 10));
    // The overlap is cut from the older square, leaving a top strip and a left piece; the new
    // square follows whole. Areas 50 + 25 + 100 make 175, with nothing covered twice.
    set.AddRect(LTRB(5, 5, 15, 15));
    RectLoggingPort port;
    set.DrawEach(&port);
    set.PaintEach(&port);
    const std::vector<std::string> expected = {
        "frame 0,0,10,5", "frame 0,5,5,10", "frame 5,5,15,15",
        "paint 0,0,10,5", "paint 0,5,5,10", "paint 5,5,15,15",
    };
    EXPECT_EQ(port.calls, expected);

    CellSet empty;
    port.calls.clear();
    empty.DrawEach(&port);
    empty.PaintEach(&port);
    EXPECT_TRUE(port.calls.empty());
}
