/*
 * Gives the image view tests a port that notes drawing calls instead of painting, and a fixture
 * that opens documents from generated bitmaps. SetUp starts the co-threads and swaps the worker
 * failure hook for one that collects codes; TearDown puts the old hook back. ShowDocument writes
 * the file, opens it, makes its windows and then yields to the drawing thread, so a test normally
 * starts with the first drawing done.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/threads/CoThreads.h"
#include "images/views/TarnoView.h"
#include "platform/ports/RGDPort.h"
#include "tests/images/documents/ImageDocumentTestSupport.h"

namespace image_view_test {

// A port that records where bitmaps and fills land, and fails every bitmap while told to.
class RecordingPort : public RGDPort {
public:
    void DrawBitmap(ROffscreenBitmap*, const ShortRect&, const ShortRect& destination,
                    int32_t mode) override {
        // Checked before anything is recorded, so a failed bitmap does not count as drawn.
        if (failure != 0) RaiseFailure(failure, 0);
        bitmaps.push_back(destination);
        modes.push_back(mode);
    }
    void FillRectWithColor(const ShortRect& rect, uint16_t, uint16_t, uint16_t) override {
        fills.push_back(rect);
    }
    void SetPen(int32_t mode, int32_t, int16_t, uint16_t, uint16_t, uint16_t) override {
        penModes.push_back(mode);
    }
    void DrawLine(int16_t h1, int16_t v1, int16_t h2, int16_t v2) override {
        // Holds the two end points, not an ordered rectangle: DrawLine(1, 2, 3, 4) is stored as
        // {2, 1, 4, 3}.
        lines.push_back({v1, h1, v2, h2});
    }
    void ResetPen() override {}
    void MoveTo(int16_t, int16_t) override {}
    void LineTo(int16_t, int16_t) override {}
    void FrameRect(const ShortRect&) override {}
    void EraseRect(const ShortRect&) override {}
    // The bounds of every bitmap drawn.
    ShortRect BitmapBounds() const {
        ShortRect bounds{};
        // The empty starting rectangle must not count in the union, or the bounds would always
        // reach back to 0, 0.
        for (const ShortRect& rect : bitmaps) bounds.Union(&bounds, rect);
        return bounds;
    }

    int32_t failure = 0;
    std::vector<ShortRect> bitmaps;
    std::vector<int32_t> modes;
    std::vector<ShortRect> fills;
    std::vector<int32_t> penModes;
    std::vector<ShortRect> lines;
};

// Image documents with their windows, the reports of worker threads counted.
class ImageViewTest : public image_document_test::ImageDocumentTest {
protected:
    void SetUp() override {
        ImageDocumentTest::SetUp();
        InitCoThreads();
        reports_.clear();
        savedReport_ = GetFoundationHooks().threads.postWorkerFailure;
        // The hook is a plain function pointer, so the lambda cannot capture the fixture; that is
        // why reports_ is static and has to be cleared for each test.
        GetFoundationHooks().threads.postWorkerFailure = [](int32_t code, int32_t) {
            reports_.push_back(code);
        };
    }
    void TearDown() override {
        GetFoundationHooks().threads.postWorkerFailure = savedReport_;
        ImageDocumentTest::TearDown();
    }
    // A document of a gradient image of that size, its window open.
    TImageDocument& ShowDocument(int32_t width, int32_t height, const char* name = "picture.bmp") {
        WriteFile(name,
                  image_document_test::BitmapBytes(width, height, image_document_test::Gradient));
        TImageDocument& document = OpenDocument(name);
        document.MakeWindows(true);
        FinishDrawing(document);
        return document;
    }
    static void FinishDrawing(TImageDocument& document) {
        // The limit of 100 yields keeps a thread that never ends from hanging the test, so drawing
        // may still be running on return.
        for (int i = 0; i < 100 && CoThreadExists(document.GetView()->GetDrawingThread()); ++i)
            YieldCurrentCoThread(0);
    }

    static inline std::vector<int32_t> reports_;
    void (*savedReport_)(int32_t, int32_t) = nullptr;
};

}  // namespace image_view_test
