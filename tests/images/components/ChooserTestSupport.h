#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "components/ParamComponentInstance.h"
#include "foundation/resources/ResourceFile.h"
#include "framework/windows/RWindow.h"
#include "images/components/ChooserPreview.h"
#include "tests/components/ParamTestSupport.h"
#include "tests/support/framework/ScriptedDialog.h"

// A parameterised instance that counts the live ones, so that a test sees every instance
// freed once.
class CountedInstance : public TParamComponentInstance {
public:
    CountedInstance() { ++live; }
    ~CountedInstance() override { --live; }
    inline static int live = 0;
};

// The preview of the choosers' tests: a gray square whose level tells the component
// apart, one level brighter while the full component's check box is on.
class TestChooserPreview : public TCoChPreview {
public:
    void SetComponent(TComponentInstance* instance) override { instance_ = instance; }
    void RenderPreview() override;
    static uint32_t GrayOf(TComponentInstance* instance);

    int renders = 0;

private:
    TComponentInstance* instance_ = nullptr;
};

// The stand-in family 'tfam' (two C components with companion views and one COM component
// with its native pane) behind the choosers in test windows that run modally on scripted
// input; the test windows come first along the resource chain, then the program's own.
class ChooserTest : public ParamInstanceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static uint32_t Code(const char* text);
    // The window of the template, not yet running; the test frees it.
    static RWindow* Open(int16_t templateID);
    // Each step runs on a turn of the modal loop of the test window, or of a dialog it
    // opened, in the order queued; RunUntilEnded queues the last one, which ends the window.
    void Step(std::function<void()> step) { ScriptInput(std::move(step)); }
    void RunUntilEnded(RWindow* window);
    // Views are named by a function, since they may only exist once earlier steps ran.
    using ViewOf = std::function<RView*()>;
    // A press in the middle of the view; the release on the next turn.
    void Click(ViewOf view);
    // A click, or a double click, on a row of a list.
    void ClickRow(ViewOf list, int16_t row, bool twice = false);
    // The pop-up opened by a click and its item chosen by the keyboard.
    void Pick(ViewOf popup, int16_t item);
    // A point of the view (none of the views up to the window scrolls) on the screen.
    static POINT OnScreen(RView* view, LongPoint local);
    // The colour the window shows at the middle of the view, without its alpha byte.
    static uint32_t PixelAt(RView* view);
    // The window's picture, kept in the test's scratch folder for a look.
    static void Snapshot(RWindow* window, const std::string& name);

    std::unique_ptr<test_support::ScriptedDialogHost> host_;
    RResourceFile* program_ = nullptr;
    RResourceFile* windows_ = nullptr;
};
