#pragma once
#include <cstdint>
#include <memory>

#include "foundation/geometry/RectRegion.h"
#include "framework/views/RView.h"
#include "images/ImageDrawing.h"

class TImage;
class TImageDocument;
class TImageMouseAction;
class RPrinter;

// The image view of an image document's window: it shows the document's image scaled
// by 2 to the power of its zoom (-4 to 4), takes the size of the zoomed image, sits
// centred in its scroller while smaller, and hands presses to the tool the cursor shows.
//
// Drawing runs in a cooperative thread of its own: each Draw adds the update rectangle to
// the pending region and replaces the running drawing by one for the whole region, which
// empties once a drawing completes. A drawing failure is reported once until a drawing
// succeeds again; a killed drawing ends quietly.
class TTarnoView : public RView {
public:
    static constexpr uint32_t kDrawingStackSize = 256 * 1024;
    static constexpr int16_t kLargestZoom = 4;
    static constexpr int16_t kSmallestZoom = -4;
    static constexpr uint32_t kMagnificationID = 0x4D41474E;  // 'MAGN'

    // Cursors by tool.
    static constexpr int16_t kHandCursor = 6001;
    static constexpr int16_t kZoomInCursor = 6002;
    static constexpr int16_t kZoomOutCursor = 6003;
    static constexpr int16_t kNoZoomCursor = 6004;
    static constexpr int16_t kRectCursor = 6005;
    static constexpr int16_t kLassoCursor = 6006;

    // Tool commands.
    static constexpr int16_t kRectTool = 1;
    static constexpr int16_t kLassoTool = 2;
    static constexpr int16_t kZoomTool = 9401;
    static constexpr int16_t kHandTool = 9402;
    static constexpr int16_t kZoomInTool = 9420;
    static constexpr int16_t kZoomOutTool = 9421;

    using ZoomCallback = void (*)(int16_t zoom, void* data);

    TTarnoView();
    ~TTarnoView() override;

    int16_t GetZoom() const { return zoom_; }
    // Takes the zoom, stops the running drawing, resizes, shows the 'MAGN' text and tells
    // the zoom callback.
    void SetZoom(int16_t zoom);
    void FitToImage();
    // Height and width of the document's image at the zoom.
    LongPoint GetZoomedImageSize();
    // A view coordinate as an image pixel coordinate (rounded half up when enlarged).
    void ViewToImage(int32_t* coordinate) const;
    void ImageToViewRect(const ShortRect& rect, ShortRect* out) const;
    // Puts the point on the pixel grid while enlarged.
    void SnapPoint(LongPoint* point) const;
    void SetTracker(TImageMouseAction* tracker) { tracker_ = tracker; }
    TImageMouseAction* GetTracker() const { return tracker_; }
    void SetZoomCallback(ZoomCallback callback, void* data);
    // The selection's bounds drawn inverted and dashed by the outline phase; drawn twice
    // in the same phase it disappears.
    void DrawSelectionOutline();
    void DrawSelectionOutlineIn();
    int16_t GetOutlinePhase() const { return outlinePhase_; }
    int32_t GetDrawingThread() const { return drawingThread_; }
    // Ends the running drawing; the image it draws may go afterwards.
    void StopDrawing();
    // The image fitted into the printer's page at its resolution, drawn into the job port.
    void PrintImage(RPrinter& printer);

    // RView
    bool DoIdle(int32_t phase) override;
    bool DoMenuCommand(int32_t number) override;
    void HandlePrepareMenus() override;
    void ReservedHookA(RBehavior* behavior) override;
    void GetLayoutFrame(LongRect* frame) override;
    void ComputeFrame(LongRect* rect) override;
    void SuperviewFrameChanged(const LongRect& oldRect, const LongRect& newRect,
                               bool invalidate) override;
    void Draw(const LongRect& rect) override;
    void MouseDown(const LongPoint& point, REvent* event, void* data) override;
    int16_t GetCursorID() override;

    // What the drawing thread draws.
    struct DrawRecord {
        TImage* image = nullptr;
        TTarnoView* view = nullptr;
        RGDPort* port = nullptr;
        ShortRect source{};
        ShortRect destination{};
        ImageDrawOptions options;
        RectRegion updateRegion;
    };

private:
    TImageDocument* GetImageDocument() const;
    static void DrawingBody(int32_t threadID, void* record);
    // Draws the record now; failures other than a kill are reported once.
    void DrawRecordNow();
    // The scroller's translation after a zoom click so that the point stays put.
    void ZoomAt(const LongPoint& point, int16_t step);

    int32_t drawingThread_ = 0;
    std::unique_ptr<DrawRecord> record_;
    // Not owned: detached when the view goes first.
    TImageMouseAction* tracker_ = nullptr;
    int16_t outlinePhase_ = 0;
    int16_t zoom_ = 0;
    uint8_t failureReported_ = 0;
    uint8_t outlineShown_ = 0;
    ZoomCallback zoomCallback_ = nullptr;
    void* zoomCallbackData_ = nullptr;
};

// The text of a zoom: "N:M".
void GetMagnificationText(int16_t zoom, RString& text);
