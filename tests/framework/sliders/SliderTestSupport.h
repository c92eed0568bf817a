#pragma once
#include <string>
#include <vector>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceFile.h"
#include "framework/views/RView.h"
#include "tests/framework/windows/WindowFixture.h"

class REvent;

namespace framework_test {

// A view that notes the events its subviews send up ("1601" ...), with their sources.
class TEventRecorder : public RView {
public:
    void* DoEvent(int32_t number, RObject* source, void* data) override;

    std::vector<int32_t> events;
    std::vector<RObject*> sources;
};

// The slider tests' resources open over the framework's and the program's data file, a
// document window, and a scripted mouse: while a path is set, the button is down until its
// last point has been read. Points are in screen coordinates.
class SliderTest : public WindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The template's tree in an open window of the size; its root is the recorder.
    TEventRecorder* Build(int16_t templateID, int width, int height);
    // A press at the path's first point, held along the path.
    void Drag(RView* view, std::vector<ShortPoint> path, uint16_t clicks = 1);
    bool Key(RView* view, uint16_t character);
    // A point of the view on the screen.
    static ShortPoint At(RView* view, int h, int v);
    // The window's pixels as a PNG in the tests' temporary folder.
    void SavePng(const std::string& name);
    template <typename View>
    View* Find(RView* root, const char* code) {
        auto* view = dynamic_cast<View*>(root->FindSubview(MakeCode(code)));
        EXPECT_NE(view, nullptr) << code;
        return view;
    }
    static uint32_t MakeCode(const char* code);

    RResourceFile* sliderResources = nullptr;
    RResourceFile* programResources_ = nullptr;
    RWindow* window = nullptr;
    FoundationHooks saved;
};

}  // namespace framework_test
