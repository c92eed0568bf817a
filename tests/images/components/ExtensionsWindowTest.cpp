/*
 * Runs the extensions window, and the about call of a plug-in, against a recording plug-in library
 * and a small registry of component families. The plug-in fixture installs the library, scans it
 * into four lists and names a log for its calls; the window fixture adds a dialog host and the
 * registry. A test that walks the window queues its steps first, then blocks in
 * OpenExtensionsWindow while each step checks the result of the one before and injects the next
 * input. The last step presses the closing button, which lets the call return.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "components/ComponentRegistry.h"
#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/scrollviews/RScrollView.h"
#include "framework/windows/WindowList.h"
#include "images/components/CompListView.h"
#include "images/components/ExtensionsWindow.h"
#include "images/plugins/PlugInAbout.h"
#include "images/plugins/PlugInScan.h"
#include "tests/images/plugins/PlugInTestSupport.h"
#include "tests/support/framework/ScriptedDialog.h"
#include "winsys/control/WindowHost.h"
#include "winsys/gdi/PngWriter.h"

namespace {

using test_support::ScriptedDialogApplication;
using test_support::ScriptedDialogHost;

constexpr uint32_t kRenderers = FourCharCode("rend");
constexpr uint32_t kScanline = FourCharCode("scan");

// Families as the program registers them: two listed, one whose name begins with a
// blank and one without a name, which the window leaves out.
void RegisterTestFamilies(TComponentRegistry& registry) {
    registry.RegisterFamily("Renderers", kRenderers, nullptr, nullptr, kNoDefaultComponent,
                            nullptr);
    // The two underscores show up in the window as blanks; the walk through the window expects
    // "Ray tracer  " for this row.
    registry.RegisterBuiltInComponent(kRenderers, "Ray tracer__", FourCharCode("rayt"), nullptr, "",
                                      nullptr, 0);
    // A component without a name: three are registered for this family, but the window is expected
    // to list two rows.
    registry.RegisterBuiltInComponent(kRenderers, "", FourCharCode("anon"), nullptr, "", nullptr,
                                      0);
    registry.RegisterBuiltInComponent(kRenderers, "Scanline", kScanline, nullptr, "", nullptr, 0);
    TComponentRecord* scanline = registry.FindComponent(kRenderers, kScanline);
    // A version and a comment of its own let the test tell this component's labels from those of
    // the row selected before it.
    scanline->SetVersion("2.5");
    scanline->SetComment("Draws the scene one row at a time.");
    registry.RegisterFamily(" Hidden", FourCharCode("hide"), nullptr, nullptr, kNoDefaultComponent,
                            nullptr);
    registry.RegisterBuiltInComponent(FourCharCode("hide"), "Secret", FourCharCode("secr"), nullptr,
                                      "", nullptr, 0);
    registry.RegisterFamily("", FourCharCode("none"), nullptr, nullptr, kNoDefaultComponent,
                            nullptr);
    // Has no components, so selecting it must empty the component list and blank the labels.
    registry.RegisterFamily("Cameras", FourCharCode("came"), nullptr, nullptr, kNoDefaultComponent,
                            nullptr);
}

std::string TextOf(TCompListView* list, int16_t row) {
    RString255 text;
    list->GetItemText(row, text);
    return text.GetBuffer();
}

std::string TextOf(RView* view) {
    RString255 text;
    // The cast gives null for a null view as well as for one that is no static text; the text then
    // stays as constructed.
    if (auto* field = dynamic_cast<RStaticText*>(view)) field->GetText(&text);
    return text.GetBuffer();
}

// Whether the library at the path is loaded in this process.
bool IsLoaded(const std::string& path) {
    // With RTLD_NOLOAD dlopen loads nothing and returns a handle only for a library already
    // present. That handle still adds a reference, which has to be given back, or the check itself
    // would keep the library loaded.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    ::dlclose(handle);
    return true;
}

// The recording plug-in in every kind's list, with a log of the selectors it receives.
class PlugInAboutTest : public test_support::PlugInScanTest {
protected:
    void SetUp() override {
        PlugInScanTest::SetUp();
        Install("RecordingFormat.so", "RecordingFormat.so");
        // The order fixes which list gets which kind: index 0 is the file formats, which Format()
        // reads and which the window shows as its first row.
        const std::array<uint32_t, 4> kinds = {FourCharCode("8BIF"), FourCharCode("8BAM"),
                                               FourCharCode("8BEM"), FourCharCode("8BFM")};
        std::array<PointerList*, 4> lists;
        // The same four lists are handed over in two forms, as plain pointers for the scan and as
        // lists_ for the window, so both work on the same records.
        for (size_t i = 0; i < lists.size(); ++i) {
            lists[i] = &plugIns_[i];
            lists_[i] = &plugIns_[i];
        }
        // The scan runs before the log is named in the environment, so the log is meant for calls
        // made during the test itself.
        ScanPlugInFolderForKinds(lists.data(), kinds.data(), 4, Win("plugins").c_str());
        ::setenv("VELMORA_RECORDING_LOG", Path("selectors.log").c_str(), 1);
    }
    // Environment variables belong to the whole process, so they are removed here, or a later test
    // would inherit this log and script.
    void TearDown() override {
        ::unsetenv("VELMORA_RECORDING_LOG");
        ::unsetenv("VELMORA_RECORDING_SCRIPT");
        for (PointerList& list : plugIns_) DisposePlugInRecords(list);
        PlugInScanTest::TearDown();
    }
    // The first record of the file-format list; PointerList counts from 1. SetUp's scan must have
    // found the library, since an empty list has no record to refer to.
    const PlugInRecord& Format() const {
        return *static_cast<const PlugInRecord*>(plugIns_[0].At(1));
    }
    std::string Library() const { return Path("plugins/RecordingFormat.so"); }

    std::array<PointerList, 4> plugIns_;
    // Points into plugIns_, so it is good only as long as the fixture's own lists and must be
    // filled again if they move.
    ExtensionPlugInLists lists_{};
};

// The about selector with the about block; the library goes also when the plug-in
// answers a failure, which then arrives as the failure's code.
TEST_F(PlugInAboutTest, CallsTheAboutSelectorAndUnloadsOnEveryWayOut) {
    // Each script goes with the code expected back; 0 stands for a call that raises no failure.
    const struct {
        const char* script;
        int16_t code;
    } cases[] = {{"", 0}, {"fail=0:-30", -30}};
    for (const auto& c : cases) {
        ::setenv("VELMORA_RECORDING_SCRIPT", c.script, 1);
        // Each round starts without a log, so the single line expected below comes from this
        // round's call and shows that the selector was called once.
        std::remove(Path("selectors.log").c_str());
        const std::optional<CaughtFailure> failure =
            CatchFailure([&] { ShowPlugInAbout(Format()); });
        // A call without a failure is read as code 0, so one comparison covers both cases.
        EXPECT_EQ(failure ? failure->code : 0, c.code) << c.script;
        EXPECT_EQ(Load("selectors.log"), "0\n") << c.script;
        EXPECT_FALSE(IsLoaded(Library())) << c.script;
    }
}

class ExtensionsWindowTest : public PlugInAboutTest {
protected:
    void SetUp() override {
        PlugInAboutTest::SetUp();
        host_ = std::make_unique<ScriptedDialogHost>();
        // The families are registered before the window opens, because OpenExtensionsWindow is
        // handed only the plug-in lists. A test that wants more of them adds them before that
        // call.
        registry_ = std::make_unique<TComponentRegistry>();
        RegisterTestFamilies(*registry_);
    }
    void TearDown() override {
        // Taken down in the reverse of SetUp: first the registry, then the dialog host, then the
        // plug-in records and their environment.
        registry_.reset();
        host_.reset();
        PlugInAboutTest::TearDown();
    }

    // Finds the window through the window list, as OpenExtensionsWindow returns no pointer to it.
    // Null means that no such window is open, which a test also uses to see that it has closed.
    static TAboutXWindow* Window() {
        PointerList& windows = GetWindowList();
        for (int32_t i = 1; i <= windows.Count(); ++i)
            if (auto* window = dynamic_cast<TAboutXWindow*>(static_cast<RWindow*>(windows.At(i))))
                return window;
        return nullptr;
    }
    template <typename View>
    static View* Subview(RWindow* window, const char (&identifier)[5]) {
        // The parameter's type admits only literals of four characters, so short identifiers are
        // padded with blanks, as in "ok  ". A view that is missing or of another class gives null
        // and a failed check naming the identifier.
        auto* view = dynamic_cast<View*>(window->FindSubview(FourCharCode(identifier)));
        EXPECT_NE(view, nullptr) << identifier;
        return view;
    }
    // Each step runs on a turn of the window's loop; a press made in one step is released
    // in the next.
    void Step(std::function<void(TAboutXWindow*)> step) {
        // The step is copied, because it runs long after this call has returned. The window is
        // looked up at that time too, since it doesn't exist yet while the steps are being queued.
        ScriptInput([this, step] {
            TAboutXWindow* window = Window();
            ASSERT_NE(window, nullptr);
            host_->application->watched = window;
            step(window);
        });
        // Queued after each step, whether it pressed or not, so the next step finds the click
        // completed. A step that presses must therefore not release the button itself.
        ScriptInput(ScriptedDialogApplication::Release);
    }
    // A point in the view's own coordinates, on the screen.
    static POINT OnScreen(RWindow* window, RView* view, LongPoint point) {
        // The conversion goes through the view's own mapping, so it holds for scrolled views as
        // well; OnSurface, which adds up frames, does not. The point is a copy, and the caller's
        // stays unchanged.
        view->LocalToRoot(&point);
        POINT screen{point.h, point.v};
        ClientToScreen(ScriptedDialogApplication::HandleOf(window), &screen);
        return screen;
    }
    // A press on the middle of a list's row, wherever its scroll view has moved it.
    static void PressRow(RWindow* window, RListView* list, int16_t row) {
        LongRect cell;
        // The cell is named column first, then row. A row from v 32 to 48 is pressed at v 40. Only
        // the press is made here; the release comes from the step queued by Step.
        list->GetCellRect({1, row}, &cell);
        const POINT point =
            OnScreen(window, list, {(cell.top + cell.bottom) / 2, (cell.left + cell.right) / 2});
        InjectMouseMove(point.x, point.y);
        InjectMouseButton(MouseButton::Left, true);
    }
    // The view's rectangle on the window's surface, placed by the frames of the views up to
    // the window (none of them scrolled).
    static RECT OnSurface(RWindow* window, RView* view) {
        POINT origin{0, 0};
        for (RView* at = view; at != nullptr && at != window; at = at->GetSuperview()) {
            origin.x += at->GetLocation().h;
            origin.y += at->GetLocation().v;
        }
        HWND handle = ScriptedDialogApplication::HandleOf(window);
        ClientToScreen(handle, &origin);
        RECT frame;
        // The surface starts at the corner of the window's frame, not of its client area, so the
        // frame's position is taken off. With the client area at (108, 130) on the screen, the
        // frame at (100, 100) and the view 20 across and 40 down, the result starts at (28, 70).
        GetWindowRect(handle, &frame);
        const LONG left = origin.x - frame.left;
        const LONG top = origin.y - frame.top;
        return {left, top, left + view->GetSize().h, top + view->GetSize().v};
    }
    // A rectangle in the view's own coordinates, on the window's surface.
    static RECT ToSurface(RWindow* window, RView* view, const LongRect& rect) {
        // Both corners are mapped through OnScreen, so a scrolled view gives the rectangle where
        // it really lies, even if that is beyond the part in sight.
        const POINT topLeft = OnScreen(window, view, {rect.top, rect.left});
        const POINT bottomRight = OnScreen(window, view, {rect.bottom, rect.right});
        RECT frame;
        GetWindowRect(ScriptedDialogApplication::HandleOf(window), &frame);
        return {topLeft.x - frame.left, topLeft.y - frame.top, bottomRight.x - frame.left,
                bottomRight.y - frame.top};
    }
    // The part of the view in sight (all of the window's client area for the window).
    static RECT InSight(RWindow* window, RView* view) {
        return ToSurface(window, view, view->GetVisibleExtent());
    }
    // A list's row on the window's surface, in sight or not.
    static RECT RowOnSurface(RWindow* window, RListView* list, int16_t row) {
        LongRect cell;
        // The cell isn't clipped to the list, so a row scrolled away falls outside the InSight
        // rectangle; the scrolling test compares the two.
        list->GetCellRect({1, row}, &cell);
        return ToSurface(window, list, cell);
    }
    // The window's pixels inside the rectangle, row by row, after its updates.
    static std::vector<uint32_t> Pixels(RWindow* window, const RECT& rect) {
        HWND handle = ScriptedDialogApplication::HandleOf(window);
        // Pending updates are painted first, or the pixels could be those from before the last
        // change. The rectangle's right and bottom edges are left out, so one of 10 by 3 gives 30
        // values. It must lie on the surface, as nothing here clips it.
        UpdateWindow(handle);
        const WindowSurface* surface = GetWindowSurface(handle);
        std::vector<uint32_t> pixels;
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x)
                pixels.push_back(surface->pixels[static_cast<size_t>(y) * surface->width + x]);
        return pixels;
    }
    // The colours the window shows inside the view's rectangle, after its updates.
    static std::set<uint32_t> Colours(RWindow* window, RView* view) {
        HWND handle = ScriptedDialogApplication::HandleOf(window);
        UpdateWindow(handle);
        const WindowSurface* surface = GetWindowSurface(handle);
        const RECT rect = OnSurface(window, view);
        // A set is enough to tell an empty area from a drawn one: a single colour means that
        // nothing stands out from the background there.
        std::set<uint32_t> colours;
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x)
                colours.insert(surface->pixels[static_cast<size_t>(y) * surface->width + x]);
        return colours;
    }
    static uint32_t SelectionColour() {
        // A COLORREF keeps red in its lowest byte, while the surface has blue there, so the
        // channels are put in the other order: RGB(0, 120, 215) is 0xD77800 as a COLORREF and
        // 0x0078D7 here. The top byte stays 0, and a surface pixel matches only if its own is 0
        // too.
        const COLORREF colour = GetSysColor(COLOR_HIGHLIGHT);
        return static_cast<uint32_t>(GetRValue(colour)) << 16 |
               static_cast<uint32_t>(GetGValue(colour)) << 8 | GetBValue(colour);
    }
    // Keeps what the window shows, in a folder of this process's own.
    static void Keep(RWindow* window, const std::string& name) {
        const std::string folder =
            ::testing::TempDir() + "/velmora-extensions-" + std::to_string(getpid());
        // The folder is there already from the second picture on, so the result of mkdir isn't
        // looked at; a folder that can't be used shows in the check on the write below.
        mkdir(folder.c_str(), 0700);
        const std::string path = folder + "/" + name + ".png";
        HWND handle = ScriptedDialogApplication::HandleOf(window);
        UpdateWindow(handle);
        EXPECT_TRUE(WriteSurfacePng(path.c_str(), *GetWindowSurface(handle))) << path;
    }
    // The list's first row is selected and the list shows a selection.
    static bool ShowsFirstRowSelected(RWindow* window, TCompListView* list) {
        // Looks at the painted pixels as well as the list's own state, since a selection may be
        // recorded without being drawn.
        return Colours(window, list).count(SelectionColour()) == 1 &&
               list->GetFirstSelectedItem() == 1;
    }

    std::unique_ptr<ScriptedDialogHost> host_;
    std::unique_ptr<TComponentRegistry> registry_;
};

// A user walks the window: the plug-in kinds and the listed families; a family's
// components with their file, version and comment; a family without components; the
// file-format plug-ins, whose row hides version and comment and offers the about button,
// which calls the plug-in; Close ends the window.
TEST_F(ExtensionsWindowTest, ShowsFamiliesComponentsAndPlugIns) {
    Step([&](TAboutXWindow* window) {
        auto* families = Subview<TCompFamilyListView>(window, "FAMI");
        auto* components = Subview<TCompListView>(window, "COMP");
        std::vector<std::string> rows;
        for (int16_t row = 1; row <= families->GetRowCount(); ++row) {
            RString255 text;
            families->GetItemText(row, text);
            rows.push_back(text.GetBuffer());
        }
        // The four plug-in kinds come first, then the families in the order registered. " Hidden"
        // and the nameless family must be missing.
        EXPECT_EQ(rows, (std::vector<std::string>{"File Format Plug-ins", "Acquire Plug-ins",
                                                  "Export Plug-ins", "Filter Plug-ins", "Renderers",
                                                  "Cameras"}));
        // No row is selected when the window opens, so there are no components and the file label
        // holds a single blank.
        EXPECT_EQ(components->GetRowCount(), 0);
        EXPECT_EQ(TextOf(Subview<RView>(window, "FILE")), " ");
        RView* about = Subview<RView>(window, "PSAB");
        EXPECT_FALSE(about->IsShown());
        EXPECT_TRUE(about->IsDimmed());
        // The flags alone don't show that the hidden button was left unpainted; one colour in its
        // place does.
        EXPECT_EQ(Colours(window, about).size(), 1u) << "no button shows";
        Keep(window, "opened");
        // Row 5 is Renderers, the first family after the four plug-in kinds.
        PressRow(window, families, 5);
    });
    Step([&](TAboutXWindow* window) {
        auto* components = Subview<TCompListView>(window, "COMP");
        // An assertion, because the rows are read next and reading them makes sense only if both
        // exist.
        ASSERT_EQ(components->GetRowCount(), 2);
        EXPECT_EQ(TextOf(components, 1), "Ray tracer  ");
        EXPECT_EQ(TextOf(components, 2), "Scanline");
        EXPECT_TRUE(ShowsFirstRowSelected(window, components));
        EXPECT_EQ(TextOf(Subview<RView>(window, "FILE")), "Built into Velmora");
        // This component was given no version by the test, so the label is compared with what the
        // registry answers for it.
        EXPECT_EQ(TextOf(Subview<RView>(window, "VERS")),
                  registry_->FindComponent(kRenderers, FourCharCode("rayt"))->GetVersion());
        Keep(window, "renderers");
        PressRow(window, components, 2);
    });
    Step([&](TAboutXWindow* window) {
        EXPECT_EQ(Subview<TCompListView>(window, "COMP")->GetFirstSelectedItem(), 2);
        EXPECT_EQ(TextOf(Subview<RView>(window, "VERS")), "2.5");
        EXPECT_EQ(TextOf(Subview<RView>(window, "COMT")), "Draws the scene one row at a time.");
        EXPECT_TRUE(Subview<RView>(window, "COMT")->IsShown());
        EXPECT_FALSE(Subview<RView>(window, "PSAB")->IsShown());
        Keep(window, "scanline");
        // Row 6 is Cameras. Leaving from Scanline, whose labels are filled in, makes sure that the
        // next step sees them being cleared.
        PressRow(window, Subview<RListView>(window, "FAMI"), 6);
    });
    Step([&](TAboutXWindow* window) {
        EXPECT_EQ(Subview<TCompListView>(window, "COMP")->GetRowCount(), 0);
        EXPECT_EQ(TextOf(Subview<RView>(window, "FILE")), " ");
        EXPECT_EQ(TextOf(Subview<RView>(window, "VERS")), " ");
        EXPECT_EQ(TextOf(Subview<RView>(window, "COMT")), " ");
        Keep(window, "cameras");
        PressRow(window, Subview<RListView>(window, "FAMI"), 1);
    });
    Step([&](TAboutXWindow* window) {
        auto* components = Subview<TCompListView>(window, "COMP");
        ASSERT_EQ(components->GetRowCount(), 1);
        EXPECT_EQ(TextOf(components, 1), "Record");
        // The first component is selected without a click on it, which is why the labels already
        // describe it.
        EXPECT_TRUE(ShowsFirstRowSelected(window, components));
        EXPECT_EQ(TextOf(Subview<RView>(window, "FILE")), "RecordingFormat.so");
        EXPECT_FALSE(Subview<RView>(window, "VERS")->IsShown());
        EXPECT_FALSE(Subview<RView>(window, "COMT")->IsShown());
        RView* about = Subview<RView>(window, "PSAB");
        EXPECT_TRUE(about->IsShown());
        EXPECT_FALSE(about->IsDimmed());
        EXPECT_GT(Colours(window, about).size(), 1u) << "the button shows";
        Keep(window, "formats");
        // Only the press; the plug-in's call follows from the release on the next turn, and the
        // step after that reads the log.
        ScriptedDialogApplication::Press(window, about);
    });
    Step([&](TAboutXWindow* window) {
        // One line in the log means one call. The library must be gone again while the window is
        // still open, not just once it closes.
        EXPECT_EQ(Load("selectors.log"), "0\n");
        EXPECT_FALSE(IsLoaded(Library()));
        ScriptedDialogApplication::Press(window, Subview<RView>(window, "ok  "));
    });
    // Returns once the window has ended, so the queued steps run inside this call and may refer to
    // the test's locals. A failure raised on the way is caught and reported as a failed check.
    const std::optional<CaughtFailure> failure =
        CatchFailure([&] { OpenExtensionsWindow(lists_); });
    // The code is read only if the check fails, which is just when there is a failure to read it
    // from.
    EXPECT_FALSE(failure.has_value()) << failure->code;
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(PendingScriptSteps(), 0u);
}

// More families than the list has room for: the family list scrolls inside its scroll view,
// whose bar shows while the short component list's does not; arrowing to the last row
// brings it into sight and paints the selection nowhere outside the list, the labels below
// it as they were; a click on a row partly out of sight brings it in whole.
TEST_F(ExtensionsWindowTest, AListLongerThanItsViewScrollsInsideIt) {
    static constexpr const char* kMore[] = {"Importers",  "Exporters",   "Animation",   "Links",
                                            "Behaviours", "Shaders",     "Primitives",  "Lights",
                                            "Gels",       "Atmospheres", "Backgrounds", "Backdrops",
                                            "Deformers",  "Post effects"};
    // Adding the index to the code gives each family one of its own: the last character runs from
    // '0' to '=' over the 14 names.
    for (size_t i = 0; i < std::size(kMore); ++i)
        registry_->RegisterFamily(kMore[i], FourCharCode("fm00") + static_cast<uint32_t>(i),
                                  nullptr, nullptr, kNoDefaultComponent, nullptr);
    // Four plug-in kinds, two families from the fixture and the 14 above make 20 rows.
    constexpr int16_t kRows = 4 + 2 + static_cast<int16_t>(std::size(kMore));
    // Edges that touch count as inside, so a row lying exactly against the border of the list is
    // whole.
    const auto inside = [](const RECT& inner, const RECT& outer) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    };
    // Declared outside the steps because one step fills them and a later one compares against
    // them.
    RECT labels{};
    std::vector<uint32_t> labelsBefore;
    Step([&](TAboutXWindow* window) {
        auto* families = Subview<TCompFamilyListView>(window, "FAMI");
        ASSERT_EQ(families->GetRowCount(), kRows);
        // The last row has to start out of sight, or finding it in sight later would prove no
        // scrolling.
        EXPECT_FALSE(inside(RowOnSurface(window, families, kRows), InSight(window, families)));
        EXPECT_TRUE(Subview<RView>(window, "FAMV")->IsShown());
        EXPECT_FALSE(Subview<RView>(window, "COMV")->IsShown());
        // Selects a row by mouse first, so that the arrow keys of the next step start from row 5.
        PressRow(window, families, 5);
    });
    Step([&](TAboutXWindow* window) {
        // The labels' column from the lists' paper down to the comment's label.
        const RECT paper = OnSurface(window, Subview<RView>(window, "FAMP"));
        const RECT comment = OnSurface(window, Subview<RView>(window, "COML"));
        labels = {paper.left, paper.bottom, comment.right, comment.bottom};
        // Taken before the first arrow key, as the picture that the scrolling and the moving
        // selection must leave unchanged.
        labelsBefore = Pixels(window, labels);
        // Rows 6 to 20 take one key each, so 15 Downs lead from row 5 to the last row.
        for (int16_t row = 6; row <= kRows; ++row) ScriptedDialogApplication::Type(VK_DOWN);
    });
    Step([&](TAboutXWindow* window) {
        auto* families = Subview<TCompFamilyListView>(window, "FAMI");
        ASSERT_EQ(families->GetFirstSelectedItem(), kRows);
        const RECT sight = InSight(window, Subview<RView>(window, "FAMS"));
        EXPECT_TRUE(inside(RowOnSurface(window, families, kRows), sight));
        EXPECT_TRUE(Pixels(window, labels) == labelsBefore) << "the labels below the lists";
        const RECT client = InSight(window, window);
        const auto selected = [&](const RECT& rect) {
            const std::vector<uint32_t> pixels = Pixels(window, rect);
            return std::count(pixels.begin(), pixels.end(), SelectionColour());
        };
        EXPECT_GT(selected(sight), 0);
        // The client area contains the list, so equal counts mean that no selection pixel lies
        // anywhere else in the window.
        EXPECT_EQ(selected(client), selected(sight)) << "selection pixels outside the list";
        Keep(window, "last-family");
        // The thumb, at the bar's end above its arrow, dragged half its travel up.
        RView* bar = Subview<RView>(window, "FAMV");
        const int32_t thickness = bar->GetSize().h;
        // The end arrow and the thumb are each taken to be as long as the bar is wide, so the
        // thumb's middle lies one and a half widths from the end. For a bar 16 wide and 200 long
        // that is v 176, and the travel is 200 - 48 = 152.
        const POINT thumb = OnScreen(window, bar, {bar->GetSize().v - thickness * 3 / 2, 8});
        const int travel = bar->GetSize().v - 3 * thickness;
        InjectMouseMove(thumb.x, thumb.y);
        InjectMouseButton(MouseButton::Left, true);
        // Eight moves of a sixteenth each make half the travel: with 152 the last one ends 76
        // above the start. Multiplying before dividing keeps the rounding from adding up. The
        // button stays down until the release that Step queued.
        for (int step = 1; step <= 8; ++step)
            InjectMouseMove(thumb.x, thumb.y - travel * step / 16);
    });
    Step([&](TAboutXWindow* window) {
        auto* families = Subview<TCompFamilyListView>(window, "FAMI");
        auto* scroller = Subview<RScrollView>(window, "FAMS");
        LongPoint at;
        LongPoint limit;
        scroller->GetTranslation(&at);
        scroller->GetTranslationLimit(&limit);
        // The range is wide because the thumb moves in whole pixels: with a limit of 300, anything
        // between 75 and 225 passes.
        EXPECT_GT(at.v, limit.v / 4) << "half way";
        EXPECT_LT(at.v, limit.v * 3 / 4) << "half way";
        // Row 2 a third out of sight above the list.
        const int32_t row = families->GetLineHeight();
        // With a line height of 18 the list moves by 24. Row 2, from 18 to 36, loses its upper 6,
        // while its middle at 27 stays in sight and can be pressed.
        Subview<RScrollView>(window, "FAMS")->SetTranslation({row + row / 3, 0}, true);
        PressRow(window, families, 2);
    });
    Step([&](TAboutXWindow* window) {
        auto* families = Subview<TCompFamilyListView>(window, "FAMI");
        EXPECT_EQ(families->GetFirstSelectedItem(), 2);
        // Selecting the row must also have scrolled it back, so its full rectangle is compared
        // with the part of the scroll view in sight.
        EXPECT_TRUE(inside(RowOnSurface(window, families, 2),
                           InSight(window, Subview<RView>(window, "FAMS"))));
        ScriptedDialogApplication::Press(window, Subview<RView>(window, "ok  "));
    });
    const std::optional<CaughtFailure> failure =
        CatchFailure([&] { OpenExtensionsWindow(lists_); });
    EXPECT_FALSE(failure.has_value()) << failure->code;
    EXPECT_EQ(PendingScriptSteps(), 0u);
}

TEST_F(ExtensionsWindowTest, AMissingTemplateRaisesNullObject) {
    RResourceFile* movies = OpenResourceFile(VELMORA_TEST_RESOURCES "/movies.rsrc");
    ASSERT_NE(movies, nullptr);
    // The lookup of the window's template now starts from a file that is expected not to lead to
    // it. No steps are queued, since the window should fail before it runs.
    SetCurrentResourceFile(movies);
    const std::optional<CaughtFailure> failure =
        CatchFailure([&] { OpenExtensionsWindow(lists_); });
    // The fixture's file is made current again before the other is closed and before the
    // assertions, so that a failed one can't leave a closed file current for TearDown.
    SetCurrentResourceFile(dataFile_);
    CloseResourceFile(movies);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, kFailNullObject);
}

}  // namespace
