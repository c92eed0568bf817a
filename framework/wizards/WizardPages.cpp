/*
 * Runs one page of a wizard in the window that WizardState carries from page to page, and reports
 * how the user left it. Both page runners take the same path: read the page record from the
 * resource file, put its texts in the window, fill the grid or the field frame, run the window
 * modally and turn the item that ended it into cancelled, forward or back. The page record lives
 * on the runner's stack, so the grid has to let go of it before the runner returns.
 */
#include "framework/wizards/WizardPages.h"

#include <memory>
#include <optional>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/dialogitems/RButton.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/scrollviews/RScrollView.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"
#include "framework/wizards/WizardEngine.h"
#include "framework/wizards/WizardFields.h"
#include "framework/wizards/WizardGrid.h"
#include "framework/wizards/WizardResources.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/icons/RIconCache.h"
#include "platform/ports/ROffscreenBitmap.h"

namespace {

constexpr int32_t kCancelled = 1;
constexpr int32_t kForward = 2;
constexpr int32_t kBack = 3;
constexpr uint32_t kPictureType = FourCharCode("PICT");
constexpr uint32_t kFieldFrame = 0x5346726D;    // 'SFrm'
constexpr uint32_t kPreviousItem = 0x50726576;  // 'Prev'
constexpr uint32_t kCancelItem = 0x636E636C;    // 'cncl'

template <typename Text>
void ShowPageTexts(WizardState& state, const Text& title, const RString& explanation,
                   const RString& question) {
    state.window->SetTitle(title);
    state.explanation->SetText(explanation, true);
    state.question->SetText(question, true);
}

// The item that ended the page. A failed run has closed the window on its way out.
uint32_t RunPage(WizardState& state) {
    state.window->Invalidate();
    uint32_t item = kCancelItem;
    // The window pointer is cleared before the failure is raised again, and RunDataPage tests it
    // before touching the views. Where RaiseFailure comes back, for want of a frame to catch it,
    // the page counts as cancelled.
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { item = state.window->RunModal(); })) {
        state.window = nullptr;
        RaiseFailure(failure->code, failure->message);
        return kCancelItem;
    }
    return item;
}

}  // namespace

// Loads the picture into a bitmap of its own just to ask its size; the bitmap is freed on return.
ShortPoint GetPictureSize(RResourceFile* file, int16_t pictureID) {
    std::unique_ptr<ROffscreenBitmap> bitmap(FailIfNull(NewOffscreenBitmap()));
    if (!bitmap) return {};
    ROffscreenBitmap::LoadImageResource(bitmap.get(), file, kPictureType, pictureID);
    int16_t width = 0, height = 0, depth = 0;
    bitmap->GetSize(&width, &height, &depth);
    if (width <= 0 || height <= 0) RaiseFailure(kFailGeneral, 0);
    return {width, height};
}

RIconCache* NewPictureCache(ShortPoint size, int16_t count) {
    auto* cache = new RIconCache(0, size.h, size.v, count, count);
    cache->SetPreferPictures(true);
    return cache;
}

// The file number fills the upper 16 bits, so equal IDs in two files get different keys: file 2
// with ID 128 gives 0x00020080. The ID passes through uint16_t because the sign bits of a negative
// one would otherwise overwrite the file number; ID -1 in file 2 gives 0x0002FFFF.
int32_t PictureKey(RResourceFile* file, int16_t pictureID) {
    return static_cast<int32_t>(static_cast<uint32_t>(file->GetFileNumber()) << 16 |
                                static_cast<uint16_t>(pictureID));
}

int32_t RunChoicePage(WizardState& state, bool last, const WizardStep& step, int16_t& choice) {
    ChoicePage page;
    if (!ReadChoicePage(state.file, step.pageID, &page)) {
        RaiseFailure(kFailNullObject, 0);
        return kCancelled;
    }
    ShowPageTexts(state, page.title, page.explanation, page.question);
    RView* cellView = GetViewServer().CreateViewsFromFile(state.file, nullptr, nullptr,
                                                          page.cellTemplateID, {0, 0});
    if (cellView == nullptr) {
        RaiseFailure(kFailNullObject, 0);
        return kCancelled;
    }
    TWizardGridView* grid = state.grid;
    // The grid never keeps pointing into the page once it is freed.
    struct PageRelease {
        TWizardGridView* grid;
        // Locals go in reverse order, so release, declared after page, runs this before the page
        // and its icon cache are freed, whichever return is taken below.
        ~PageRelease() { grid->ForgetPage(); }
    } release{grid};
    grid->SetupGrid(cellView, last, &state, &page, &step, choice);
    state.defaultButton->MakeTarget();
    grid->MakeTarget();
    const uint32_t item = RunPage(state);
    if (item == RWindow::kCloseBoxItem || item == kCancelItem) return kCancelled;
    ShortPoint cell;
    grid->GetFirstSelectedCell(&cell);
    const bool picked = grid->HasSelection();
    // Index 0 is choice 1. This comes before the test for going back so that the pick is kept then
    // too; without a selection choice stays as it came in.
    if (picked) choice = static_cast<int16_t>(grid->ChoiceIndex(cell) + 1);
    if (item == kPreviousItem) {
        ZoomWizardWindow(state, false);
        return kBack;
    }
    // A choice that is not enabled still answers forward, only without the zoom.
    if (grid->IsChoiceEnabled(cell)) ZoomWizardWindow(state, true);
    return kForward;
}

int32_t RunDataPage(WizardState& state, bool last, const WizardStep& step, PageAnswers& answers) {
    DataPage page;
    if (!ReadDataPage(state.file, step.pageID, &page)) {
        RaiseFailure(kFailNullObject, 0);
        return kCancelled;
    }
    ShowPageTexts(state, page.title, page.explanation, page.question);
    // A data page has a single way forward, described by entry 1. Even the last step of a list
    // does not count as last when that entry opens another list.
    const bool opensMore = step.EntryFor(1).subSequence != 0;
    SetNextLabel(&state, last && !opensMore);
    RView* frame = state.window->FindSubview(kFieldFrame);
    if (frame == nullptr) {
        RaiseFailure(kFailNullObject, 0);
        return kCancelled;
    }
    frame->Show(true, true);
    state.scroller->Show(false, true);
    state.scrollBar->Show(false, true);
    state.defaultButton->MakeTarget();
    BuildFields(state, page, frame);
    const uint32_t item = RunPage(state);
    int32_t outcome = kForward;
    if (item == kPreviousItem) {
        outcome = kBack;
        ZoomWizardWindow(state, false);
    } else if (item == kCancelItem || item == RWindow::kCloseBoxItem) {
        outcome = kCancelled;
    } else {
        // The answers are read while the fields still exist, as RemoveFields follows below. Going
        // back or cancelling leaves them as they came in.
        CollectValues(state, answers);
        if (!last || opensMore) ZoomWizardWindow(state, true);
    }
    if (state.window != nullptr) {
        // RunChoicePage does not show the scroller itself, so it depends on this swap back.
        state.scroller->Show(true, true);
        state.scrollBar->Show(true, true);
        frame->Show(false, true);
        RemoveFields(state);
    }
    return outcome;
}
