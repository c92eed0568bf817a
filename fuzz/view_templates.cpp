// Builds view trees from 'View' templates made of the input: entries of a 16-bit ID, a
// 16-bit length and that many bytes, laid out as a resource file; the first entry is the
// root template, the others are there for include views to include. Views, include views,
// tables, text tables, text lists, scroll views, drawer lists, drawers, behaviours,
// controls, dialog items, fields, program-drawn buttons, tab views, status views, corner
// views and progress bars are all registered. Each tree is built into a small window, laid
// out, drawn, invalidated and activated; its scroll views scroll, its status views update and
// its bars fill, its views are given the arrow keys and its shortcuts the input's letters;
// its fields are typed into and stepped, its tab views select, scroll, add and remove tabs.
// Only the failures of damaged
// templates may come out, and every view and drawer is freed with its tree.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/events/RBehavior.h"
#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceChain.h"
#include "framework/buttons/DrawnButtonUnit.h"
#include "framework/buttons/TNonPlatformButton.h"
#include "framework/controls/ControlUnit.h"
#include "framework/dialogitems/DialogItemUnit.h"
#include "framework/drawers/SharedDrawers.h"
#include "framework/fields/FieldUnit.h"
#include "framework/fields/REditNumber.h"
#include "framework/fields/REditTime.h"
#include "framework/progress/TProgressBar.h"
#include "framework/scrollviews/RScrollView.h"
#include "framework/scrollviews/ScrollViewUnit.h"
#include "framework/status/StatusUnit.h"
#include "framework/status/StatusViews.h"
#include "framework/tables/RTableView.h"
#include "framework/tables/TableUnit.h"
#include "framework/tabs/RTabButton.h"
#include "framework/tabs/TTabsView.h"
#include "framework/tabs/TabViewUnit.h"
#include "framework/views/RView.h"
#include "framework/views/ViewCodes.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ViewTemplateInput.h"
#include "platform/controls/ControlWindows.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/ImageResources.h"
#include "platform/ports/UIFonts.h"
#include "tests/support/framework/MemoryNativeWindow.h"
#include "tools/rescomp/ResourceFileWriter.h"
#include "winsys/api/WinMessages.h"

namespace {

class FuzzBehavior : public RBehavior {};

class FuzzWindow final : public RWindow {
public:
    explicit FuzzWindow(MemoryNativeWindow* window) {
        nativeWindow_ = window;
        spec_.resizable = true;
        SetFrame({0, 0, 64, 64}, false);
        AttachNativeWindow(window);
    }
    void GetGrowBoxRect(ShortRect* rect) override { *rect = {49, 49, 64, 64}; }
    void SetActive(bool active) { active_ = active; }
};

FuzzWindow* gWindow = nullptr;

// Every table of the tree drawn, probed, selected and driven by the arrow keys, with
// points and cells taken from the input.
void ExerciseTables(RView* view, const uint8_t* data, size_t size) {
    for (int16_t i = 1; i <= view->CountSubviews(); ++i)
        ExerciseTables(view->GetSubviewAt(i), data, size);
    auto* table = dynamic_cast<RTableView*>(view);
    if (table == nullptr) return;
    // What a window would ask to draw: the part in sight.
    const LongRect visible = table->GetVisibleExtent();
    table->Draw(visible);
    for (size_t at = 0; at + 2 <= size && at < 32; at += 2) {
        const LongPoint point = {int32_t{data[at]} - 16, int32_t{data[at + 1]} - 16};
        ShortPoint cell;
        table->FindCell(point, &cell);
        table->SelectCell(cell, (data[at] & 1) != 0, true, (data[at + 1] & 1) != 0);
        table->SelectCellRange({cell.v, 1, static_cast<int16_t>(cell.v + 2), cell.h}, true, true,
                               true);
    }
    REvent key(nullptr);
    key.kind = kKeyDownEvent;
    for (uint16_t arrow = 28; arrow <= 31; ++arrow) {
        key.character = arrow;
        table->DoKeyEvent(&key);
    }
    table->ScrollIntoView(false);
    table->RedrawSelection();
    table->DeleteRows(2, 1);
    table->InsertColumns(1, 1, static_cast<int16_t>(size));
    table->Draw(table->GetVisibleExtent());
}

// Every scroll view of the tree scrolled by parts, values, keys, deltas and auto-scroll
// steps taken from the input, and drawn.
void ExerciseScrollViews(RView* view, const uint8_t* data, size_t size) {
    for (int16_t i = 1; i <= view->CountSubviews(); ++i)
        ExerciseScrollViews(view->GetSubviewAt(i), data, size);
    auto* scroller = dynamic_cast<RScrollView*>(view);
    if (scroller == nullptr) return;
    REvent key(nullptr);
    key.kind = kKeyDownEvent;
    for (size_t at = 0; at + 4 <= size && at < 48; at += 4) {
        const int32_t axis = data[at] & 1;
        const auto wide = [&](size_t i) {
            return static_cast<int32_t>(static_cast<int8_t>(data[i])) *
                   (data[at] & 0x80 ? 4099 : 1);
        };
        scroller->ScrollByPart(axis, static_cast<int16_t>(19 + data[at + 1] % 6));
        scroller->ScrollToValue(axis, wide(at + 2) * 37);
        scroller->ScrollWithBars({wide(at + 1), wide(at + 3)}, true, true, (data[at] & 2) != 0);
        LongPoint delta;
        scroller->GetAutoScrollDelta({wide(at + 2) * 3, wide(at + 3) * 3}, &delta);
        scroller->ScrollBy(delta, true, true);
        key.character = static_cast<uint16_t>(data[at + 3] % 13);
        key.commandKeyDown = (data[at] & 4) != 0;
        if (key.commandKeyDown)
            scroller->DoCommandKey(&key);
        else
            scroller->DoKeyEvent(&key);
    }
    scroller->ScrollRectIntoView({-5, -5, 500, 70000}, {8, 8}, true);
    scroller->SetScrollSize({static_cast<int32_t>(size) * 97, static_cast<int32_t>(size)}, true);
    scroller->DrawAll(scroller->GetVisibleExtent());
}

REvent TypedKey(uint16_t character) {
    REvent key(nullptr);
    key.kind = kKeyDownEvent;
    key.character = character;
    key.nativeMessage.message = WM_CHAR;
    key.nativeMessage.wParam = character;
    return key;
}

void ExerciseField(REditText* field, const uint8_t* data, size_t size) {
    for (size_t at = 0; at < size && at < 24; ++at) {
        REvent key = TypedKey(data[at]);
        field->DoKeyEvent(&key);
    }
    field->SetSelection(size > 0 ? data[0] - 8 : 0, static_cast<int32_t>(size), true);
    field->DoMenuCommand(110);
    field->CheckValue();
    if (auto* number = dynamic_cast<REditNumber*>(field)) {
        number->Step(true);
        number->Step(false);
        number->SetNumber(size > 1 ? static_cast<int32_t>(data[1] << 24 | data[0]) : 0, true);
        number->CheckValue();
    }
}

void ExerciseTime(REditTime* field, const uint8_t* data, size_t size) {
    field->SetFrameRate(static_cast<int16_t>(size > 0 ? data[0] * 9 : 25), true);
    field->SetMaximumTime(size > 1 ? data[1] * 2000 : 0x7FFFFFFF);
    field->SetTime(size > 2 ? data[2] * 977 : 0, true);
    field->BecomeTarget();
    for (size_t at = 0; at < size && at < 24; ++at) {
        REvent key = TypedKey(static_cast<uint16_t>(data[at] % 64));
        field->DoKeyEvent(&key);
    }
    field->StepPart(true);
    field->GetTime();
}

void ExerciseTabs(TTabsView* tabs, const uint8_t* data, size_t size) {
    for (size_t at = 0; at + 2 <= size && at < 24; at += 2) {
        const int32_t id = data[at] % 12 - 2;
        switch (data[at + 1] % 6) {
            case 0:
                tabs->SelectTab(id);
                break;
            case 1: {
                REvent key = TypedKey(static_cast<uint16_t>(28 + data[at] % 2));
                tabs->DoKeyEvent(&key);
                break;
            }
            case 2:
                tabs->ScrollStrip((data[at] & 1) != 0);
                break;
            case 3: {
                int32_t added = id;
                tabs->AddTabButton(&added, -1, RString15("tab"), true, (data[at] & 1) != 0);
                break;
            }
            case 4:
                tabs->RemoveTab(id, (data[at] & 1) != 0, (data[at] & 2) != 0);
                break;
            default:
                tabs->HandleEvent(TTabsView::kIconHitEvent, tabs->FindSubview(MakeCode("RGHT")),
                                  nullptr);
                break;
        }
    }
    tabs->DrawAll(tabs->GetVisibleExtent());
}

// Fields, drawn buttons and tab views of the tree driven by the input; subviews first, since
// a tab view may delete its tabs.
void ExerciseFieldsAndTabs(RView* view, const uint8_t* data, size_t size) {
    for (int16_t i = view->CountSubviews(); i >= 1; --i)
        ExerciseFieldsAndTabs(view->GetSubviewAt(i), data, size);
    if (auto* field = dynamic_cast<REditText*>(view)) ExerciseField(field, data, size);
    if (auto* time = dynamic_cast<REditTime*>(view)) ExerciseTime(time, data, size);
    if (auto* tabs = dynamic_cast<TTabsView*>(view)) ExerciseTabs(tabs, data, size);
    if (auto* button = dynamic_cast<TNonPlatformButton*>(view)) {
        REvent space = TypedKey(' ');
        button->DoKeyEvent(&space);
        button->SetHilite(1, true);
        button->SetHilite(0, true);
    }
}

// Every status view of the tree updated and every progress bar filled by the input, each
// drawn; the window's status area toggled for the status views found; and the tree resized
// so that the corner views follow.
void ExerciseStatus(RView* root, RView* view, const uint8_t* data, size_t size) {
    for (int16_t i = 1; i <= view->CountSubviews(); ++i)
        ExerciseStatus(root, view->GetSubviewAt(i), data, size);
    const uint8_t byte = size > 0 ? data[size - 1] : 0;
    if (auto* status = dynamic_cast<TStatusView*>(view)) {
        status->SetHoldsText((byte & 1) != 0);
        status->Update((byte & 2) != 0, (byte & 4) != 0);
        status->DrawAll(status->GetVisibleExtent());
        UpdateWindowStatusArea(gWindow, status->GetViewIdentifier());
    }
    if (auto* bar = dynamic_cast<TProgressBar*>(view)) {
        bar->SetFilledWidth(static_cast<int16_t>(byte * 131 - 40));
        bar->DrawAll(bar->GetVisibleExtent());
    }
    if (view != root) return;
    const LongPoint& grown = root->GetSize();
    root->SetSize({WrapLong(int64_t{grown.v} + byte - 128), WrapLong(int64_t{grown.h} + 3 * byte)},
                  true);
}

void Register() {
    InitScreenGraphics();
    CreateUIFonts();
    auto* native = new MemoryNativeWindow(64, 64);
    native->keepInvalid = false;
    gWindow = new FuzzWindow(native);
    InitDrawerUnit();
    RegisterClassId("RView", MakeCode("view"));
    RegisterClassId("RView", MakeCode("dflt"));
    RegisterClassId("RIncludeView", MakeCode("inc@"));
    RegisterClassId("FuzzBehavior", MakeCode("behv"));
    InitTableUnit();
    RegisterControlClasses();
    InitControlUnit();
    InitDialogItemUnit();
    InitScrollViewUnit();
    InitFieldUnit();
    InitDrawnButtonUnit();
    InitTabViewUnit();
    InitStatusUnit();
}

// Every view of the tree gets the arrow keys (groups move their radios), and the root the
// input's first bytes as shortcuts.
void ExerciseKeys(RView* root, RView* view, const uint8_t* data, size_t size) {
    for (int16_t i = 1; i <= view->CountSubviews(); ++i)
        ExerciseKeys(root, view->GetSubviewAt(i), data, size);
    REvent key(nullptr);
    key.kind = kKeyDownEvent;
    for (uint16_t arrow = 28; arrow <= 31; ++arrow) {
        key.character = arrow;
        view->DoKeyEvent(&key);
    }
    if (view != root) return;
    for (size_t at = 0; at < size && at < 8; ++at) root->DistributeKey(data[at]);
}

}  // namespace

REGISTER_CLASS(FuzzBehavior)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (Register(), true);
    (void)registered;
    const ViewTemplateInput templates = SplitViewTemplates(data, size);
    if (templates.templates.empty()) return 0;
    const std::string file = rescomp::WriteResourceFile(templates.templates);
    const char* path = InputAsFile(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    RResourceFile* resources = OpenResourceFile(path);
    if (resources == nullptr) return 0;
    SetCurrentResourceFile(resources);
    Guarded({kFailGeneral, kFailNullObject, kFailStringTooLong, kFailBadIndex, kFailEndOfFile,
             kFailStreamPosition, kFailClassIDNotRegistered, kFailClassNameNotRegistered,
             kFailImageResourceMissing},
            [&] {
                RView* root =
                    GetViewServer().CreateViews(nullptr, nullptr, templates.root, {}, false);
                if (root == nullptr) return;
                gWindow->AddSubview(root);
                root->RelayoutTree();
                ExerciseTables(root, data, size);
                ExerciseKeys(root, root, data, size);
                ExerciseScrollViews(root, data, size);
                ExerciseFieldsAndTabs(root, data, size);
                ExerciseStatus(root, root, data, size);
                delete root;
            });
    CloseResourceFile(resources);
    return 0;
}
