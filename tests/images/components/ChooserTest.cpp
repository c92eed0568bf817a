/*
 * Drives the component choosers through real windows and views, with the test component family the
 * fixture registers, and checks what each choice does to the menu, the hosted view, the preview
 * and the instances. User actions are lined up with Pick, Click, ClickRow and Step, and
 * RunUntilEnded lets them play out, so a test's local state must outlive that call and its results
 * are read after it. CountedInstance::live is the shared count by which the tests tell who frees
 * an instance: the chooser, the list's owner or the test itself. Other tests call the choosers
 * directly, without a scripted user, for failure codes, templates, record names and the preview's
 * background drawer.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "components/ComponentRegistry.h"
#include "components/ComponentView.h"
#include "foundation/containers/PointerList.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/strings/RHeapString.h"
#include "framework/dialogitems/RPopupView.h"
#include "framework/drawers/RDrawer.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/WindowList.h"
#include "images/components/BGAdorner.h"
#include "images/components/ChooserUnit.h"
#include "images/components/CompListView.h"
#include "images/components/ComponentListChooser.h"
#include "tests/components/ExtensionTestSupport.h"
#include "tests/images/components/ChooserTestSupport.h"

namespace {

// Copies by byte length, so the result does not depend on a terminator; items count from 1.
std::string MenuText(RPopupView* menu, int16_t item) {
    RHeapString text;
    menu->GetItemText(item, &text);
    return std::string(text.GetBuffer(), static_cast<size_t>(text.GetByteLength()));
}

// A template because two unrelated uses need it: the rows of the edited list (ComponentListView)
// and the records of a family (TCompListView).
template <typename List>
std::string RowText(List* list, int16_t row) {
    RHeapString text;
    list->GetItemText(row, text);
    return std::string(text.GetBuffer(), static_cast<size_t>(text.GetByteLength()));
}

// Takes void* so that an element of a PointerList can be passed as it is. Both casts are
// unchecked: the instance must not be null and its data must be a TestExtensionData, so it is used
// here on instances of the full component only.
uint32_t LastEventOf(void* instance) {
    auto* component = static_cast<TComponentInstance*>(instance);
    return static_cast<TestExtensionData*>(component->GetData())->lastEvent;
}

// Null means either that nothing is hosted or that the hosted view is not a component view;
// comparing with a known instance therefore checks the view's kind as well.
TParamComponentInstance* ShownInstance(TComponentChooserView* chooser) {
    auto* view = dynamic_cast<TComponentView*>(chooser->GetHostedView());
    return view != nullptr ? view->GetComponent() : nullptr;
}

// Searches the open windows and gives the first match, or null when there is none. A dialog opened
// by a click is found this way because the test never receives a pointer to it.
RWindow* WindowOfTemplate(int16_t templateID) {
    PointerList& windows = GetWindowList();
    for (int32_t i = 1; i <= windows.Count(); ++i) {
        auto* window = static_cast<RWindow*>(windows.At(i));
        if (window->GetTemplateID() == static_cast<uint32_t>(templateID)) return window;
    }
    return nullptr;
}

// The user picks each component of the family in the pop-up: the chooser hosts its view
// (the native pane's generic view for the COM component) and the preview shows it; a
// check box of the hosted view reaches the instance and the preview; the empty choice
// takes the view away. Every replaced instance is freed once, and the last one is the
// owner's.
TEST_F(ChooserTest, EachPickHostsItsViewAndItsPreview) {
    RWindow* window = Open(3200);
    ASSERT_NE(window, nullptr);
    auto* chooser = dynamic_cast<TCoChViewWithPrvw*>(window->FindSubview(Code("COCH")));
    auto* preview = dynamic_cast<TestChooserPreview*>(window->FindSubview(Code("PRVW")));
    ASSERT_NE(chooser, nullptr);
    ASSERT_NE(preview, nullptr);
    // The last argument asks for the empty choice: "None" plus three components makes four items.
    // With false, as in the next test, there are three and every position moves up by one.
    chooser->SetFamily(kTestFamily, nullptr, true);
    RPopupView* menu = chooser->GetMenu();
    ASSERT_EQ(menu->GetItemCount(), 4);
    EXPECT_EQ(MenuText(menu, 1), "None");
    EXPECT_EQ(MenuText(menu, 2), "COM") << "the records by name";
    EXPECT_EQ(MenuText(menu, 3), "Full");
    EXPECT_EQ(MenuText(menu, 4), "Plain");
    EXPECT_EQ(chooser->GetCurrentComponent(), TComponentChooserView::kEmptyChoice);
    EXPECT_EQ(chooser->GetHostedView(), nullptr);
    // Passed as a function so that the menu is looked up when the pick happens, not when it is
    // lined up.
    auto theMenu = [chooser]() -> RView* { return chooser->GetMenu(); };

    struct Case {
        int16_t item;
        uint32_t component;
        bool nativePane;
        const char* name;
    };
    // Menu positions follow the names (COM 2, Full 3, Plain 4), so the picks run out of menu order
    // and end with the native pane replacing an ordinary view.
    const Case cases[] = {
        {3, kTestComponent, false, "full"},
        {4, kPlainComponent, false, "plain"},
        {2, kComComponent, true, "com"},
    };
    // Gathers one gray for each component; a set drops duplicates, so a size of three at the end
    // proves that no two previews looked alike.
    std::set<uint32_t> grays;
    for (const Case& c : cases) {
        Pick(theMenu, c.item);
        // The case is copied because the loop has moved on by the time the step runs; everything
        // else is captured by reference and lives until the end of the test.
        Step([&, c] {
            EXPECT_EQ(chooser->GetCurrentComponent(), c.component) << c.name;
            TComponentInstance* instance = chooser->GetInstance();
            ASSERT_NE(instance, nullptr) << c.name;
            EXPECT_EQ(instance->GetComponentID(), c.component);
            EXPECT_EQ(ShownInstance(chooser), instance) << c.name;
            EXPECT_EQ(dynamic_cast<TPlatformComponentView*>(chooser->GetHostedView()) != nullptr,
                      c.nativePane)
                << c.name;
            EXPECT_EQ(CountedInstance::live, 1) << "the replaced instance is freed";
            const uint32_t gray = TestChooserPreview::GrayOf(instance);
            EXPECT_EQ(PixelAt(preview), gray) << c.name;
            grays.insert(gray);
            Snapshot(window, c.name);
        });
    }

    // The full component again, and its check box clicked.
    uint32_t before = 0;
    // Declared outside the steps because one step records the values and a later one compares
    // against them.
    int rendersBefore = 0;
    Pick(theMenu, 3);
    // The values must be read inside a step, after the pick has taken effect and before the click;
    // read directly, they would describe the chooser before any of this had run.
    Step([&] {
        before = PixelAt(preview);
        rendersBefore = preview->renders;
    });
    // The check box belongs to a view that the pick creates, so it can only be looked up at the
    // moment of the click.
    Click([chooser] { return chooser->GetHostedView()->FindSubview(Code("flag")); });
    Step([&] {
        auto* instance = dynamic_cast<TParamComponentInstance*>(chooser->GetInstance());
        ASSERT_NE(instance, nullptr);
        const uint32_t after = PixelAt(preview);
        EXPECT_NE(after, before) << "the edit reached the instance and its preview";
        EXPECT_EQ(after, TestChooserPreview::GrayOf(instance));
        EXPECT_GT(preview->renders, rendersBefore);
        Snapshot(window, "full-edited");
    });

    Pick(theMenu, 1);
    Step([&] {
        EXPECT_EQ(chooser->GetHostedView(), nullptr);
        EXPECT_EQ(window->FindSubview(Code("COVW"))->CountSubviews(), 0);
        TComponentInstance* out = nullptr;
        // True with a null instance: the result says that the user made a choice, and the empty
        // choice counts as one. An untouched chooser answers false instead.
        EXPECT_TRUE(chooser->GetComponent(&out));
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(CountedInstance::live, 0);
        EXPECT_EQ(PixelAt(preview), 0xFFFFFFu) << "no preview for no component";
        Snapshot(window, "none");
    });
    // Ends on a real component, so that the chooser closes with an instance to leave behind.
    Pick(theMenu, 4);
    RunUntilEnded(window);

    EXPECT_EQ(grays.size(), 3u) << "each component's own preview";
    TComponentInstance* last = nullptr;
    EXPECT_TRUE(chooser->GetComponent(&last));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetComponentID(), kPlainComponent);
    window->CloseWindow();
    delete window;
    EXPECT_EQ(CountedInstance::live, 1) << "the owner's instance outlives the chooser";
    delete last;
}

// The owner's instance stays with the owner until the user picks another component.
TEST_F(ChooserTest, TheOwnersInstanceIsShownAndKept) {
    RWindow* window = Open(3200);
    ASSERT_NE(window, nullptr);
    auto* chooser = dynamic_cast<TCoChViewWithPrvw*>(window->FindSubview(Code("COCH")));
    ASSERT_NE(chooser, nullptr);
    TComponentInstance* owned = full_->CreateInstance();
    chooser->SetFamily(kTestFamily, owned, false);
    EXPECT_EQ(chooser->GetMenu()->GetItemCount(), 3) << "no empty choice";
    // Without "None" the order is COM, Full, Plain, which puts the owner's full component at item
    // 2.
    EXPECT_EQ(chooser->GetMenu()->GetCurrentItem(), 2);
    EXPECT_EQ(ShownInstance(chooser), owned);
    TComponentInstance* out = nullptr;
    // The result and the instance are separate answers: false says that nothing was picked, yet
    // the owner's instance is still handed out.
    EXPECT_FALSE(chooser->GetComponent(&out)) << "nothing picked yet";
    EXPECT_EQ(out, owned);
    // The same component with no instance changes nothing; another replaces the owner's.
    chooser->SelectComponentByID(kTestComponent, nullptr, true, true);
    EXPECT_EQ(chooser->GetInstance(), owned);
    // With false as the third argument the replaced instance is not freed. The owner's and the new
    // one are then both alive, and both are deleted below.
    chooser->SelectComponentByID(kPlainComponent, nullptr, false, true);
    EXPECT_EQ(chooser->GetMenu()->GetCurrentItem(), 3);
    EXPECT_TRUE(chooser->GetComponent(&out));
    EXPECT_EQ(CountedInstance::live, 2) << "kept, as asked";
    delete out;
    delete owned;
    window->CloseWindow();
    delete window;
}

// The list chooser edits the owner's list in place: Add... inserts the component chosen
// in its dialog after the selected row and hands it the 'EDTB' event, as a double click
// does; Up and Down move the selected element and do nothing at the ends; Remove deletes
// it.
TEST_F(ChooserTest, AListChooserEditsTheOwnersList) {
    RWindow* window = Open(3201);
    ASSERT_NE(window, nullptr);
    // The template's root takes the identifier of the view that includes it.
    RView* listArea = window->FindSubview(Code("LIST"));
    ASSERT_NE(listArea, nullptr);
    auto* chooser = dynamic_cast<ComponentListChooserView*>(listArea->GetSuperview());
    ASSERT_NE(chooser, nullptr);
    PointerList list;
    TComponentInstance* first = full_->CreateInstance();
    list.Append(first);
    // A null element is a legal entry of the list and is shown as "None".
    list.Append(nullptr);
    chooser->SetList(kTestFamily, &list);
    ComponentListView* rows = chooser->GetListView();
    ASSERT_EQ(rows->GetRowCount(), 2);
    EXPECT_EQ(RowText(rows, 1), "Full");
    EXPECT_EQ(RowText(rows, 2), "None");
    EXPECT_EQ(rows->GetFirstSelectedItem(), 1);
    EXPECT_EQ(ShownInstance(chooser), first);

    auto listView = [chooser]() -> RView* { return chooser->GetListView(); };
    // Holds only the pointer to the code, which is enough because the callers pass string
    // literals. The button itself is looked up at the click.
    auto button = [chooser](const char* code) {
        return [chooser, code]() -> RView* { return chooser->FindSubview(Code(code)); };
    };
    // Reads the owner's list rather than the rows on screen, so it shows that the list itself was
    // changed.
    auto order = [&list] {
        std::string names;
        for (int32_t i = 1; i <= list.Count(); ++i) {
            RHeapString name;
            if (auto* element = static_cast<TComponentInstance*>(list.At(i)))
                element->GetComponentName(name);
            else
                name.AssignNulTerminated("None");
            names += std::string(name.GetBuffer(), static_cast<size_t>(name.GetByteLength()));
            names += i < list.Count() ? "," : "";
        }
        return names;
    };

    // Row 1 is still selected, so the new element must land at position 2.
    Click(button("ADDB"));
    Step([] {
        RWindow* dialog = WindowOfTemplate(ComponentListChooserView::kAddDialogView);
        ASSERT_NE(dialog, nullptr);
        auto* records = dynamic_cast<TCompListView*>(dialog->FindSubview(Code("LIST")));
        ASSERT_NE(records, nullptr);
        ASSERT_EQ(records->GetRowCount(), 3);
        EXPECT_EQ(RowText(records, 1), "Full") << "in registration order";
        EXPECT_EQ(RowText(records, 3), "COM");
        Snapshot(dialog, "add-dialog");
    });
    // No row is selected first, so OK takes the dialog's own initial choice. The orders below show
    // it to be "Full", the first record.
    Click([] {
        return WindowOfTemplate(ComponentListChooserView::kAddDialogView)
            ->FindSubview(Code("ok  "));
    });
    Step([&] {
        ASSERT_EQ(list.Count(), 3);
        EXPECT_NE(list.At(2), first);
        EXPECT_EQ(rows->GetFirstSelectedItem(), 2);
        EXPECT_EQ(LastEventOf(list.At(2)), Code("EDTB")) << "the new component is edited";
        // Zero shows that only the new element received the event; the double click below then
        // gives it to the first one.
        EXPECT_EQ(LastEventOf(first), 0u);
        Snapshot(window, "list-added");
    });
    ClickRow(listView, 1, true);
    Step([&] {
        EXPECT_EQ(rows->GetFirstSelectedItem(), 1);
        EXPECT_EQ(LastEventOf(first), Code("EDTB")) << "a double click edits the component";
    });

    // selectFirst is the row to click before the button, or 0 to keep the selection the previous
    // move left. selected is the row expected afterwards, counted from 1.
    struct Move {
        const char* button;
        int16_t selectFirst;
        const char* order;
        int16_t selected;
    };
    // The moves build on each other. From Full,Full,None, Up on row 1 changes nothing. Clicking
    // row 3 turns None into COM, and Down leaves it at the end. Up then swaps rows 3 and 2, giving
    // Full,COM,Full with row 2 selected, and Down swaps them back.
    const Move moves[] = {
        {"UPBU", 1, "Full,Full,None", 1},
        {"DOWN", 3, "Full,Full,COM", 3},  // the empty element gets the menu's first component
        {"UPBU", 0, "Full,COM,Full", 2},
        {"DOWN", 0, "Full,Full,COM", 3},
    };
    for (const Move& m : moves) {
        if (m.selectFirst != 0) ClickRow(listView, m.selectFirst);
        Click(button(m.button));
        Step([&, m] {
            EXPECT_EQ(order(), m.order) << m.button;
            EXPECT_EQ(rows->GetFirstSelectedItem(), m.selected) << m.button;
            // The hosted view must follow the selection to the very element in the list, not to a
            // copy, or edits would miss the owner's list.
            EXPECT_EQ(ShownInstance(chooser), list.At(m.selected)) << m.button;
        });
    }
    // Row 3, the COM element, is still selected from the last move, so three instances drop to
    // two. No neighbour is selected in its place, and so no view is hosted.
    Click(button("REMO"));
    Step([&] {
        EXPECT_EQ(order(), "Full,Full");
        EXPECT_EQ(rows->GetRowCount(), 2);
        EXPECT_FALSE(rows->HasSelection());
        EXPECT_EQ(chooser->GetHostedView(), nullptr);
        EXPECT_EQ(CountedInstance::live, 2) << "the removed element is freed";
        Snapshot(window, "list-removed");
    });
    RunUntilEnded(window);

    // Closing the chooser leaves the elements alone: they belong to the list's owner, here the
    // test, which deletes them next and brings the count to zero.
    window->CloseWindow();
    delete window;
    while (list.Count() > 0) delete static_cast<TComponentInstance*>(list.PopLast());
    EXPECT_EQ(CountedInstance::live, 0);
}

// Templates without their parts and identifiers the menu does not hold.
TEST_F(ChooserTest, MissingPartsAndUnknownChoicesFail) {
    const auto build = [](int16_t id) {
        return GetViewServer().CreateViews(nullptr, nullptr, id, {0, 0}, true);
    };
    RView* noArea = build(3202);
    auto* chooser = dynamic_cast<TComponentChooserView*>(noArea);
    ASSERT_NE(chooser, nullptr);
    auto failure = FailureOf([&] { chooser->SetFamily(kTestFamily, nullptr, true); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, -5) << "no 'COVW'";
    // An identifier outside the menu has its own code, -50, unlike the -5 of the missing parts and
    // of the empty family. It is tried on the chooser whose SetFamily has just failed.
    failure = FailureOf([&] { chooser->SelectComponentByID(Code("none"), nullptr, true, true); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, -50);
    EXPECT_EQ(CountedInstance::live, 0) << "nothing made for an unknown choice";
    delete noArea;

    // A fresh view, so the earlier failure has no influence. The unchecked cast below relies on
    // the dynamic_cast made above on a view of the same template.
    RView* empty = build(3202);
    failure = FailureOf([&] {
        static_cast<TComponentChooserView*>(empty)->SetFamily(Code("none"), nullptr, false);
    });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, -5) << "a family without components";
    delete empty;

    RView* noButtons = build(3203);
    auto* lists = dynamic_cast<ComponentListChooserView*>(noButtons);
    ASSERT_NE(lists, nullptr);
    PointerList list;
    failure = FailureOf([&] { lists->SetList(kTestFamily, &list); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, -5) << "no buttons";
    delete noButtons;

    // Made directly rather than from a template, so it has no subviews at all.
    RView* bare = new TComponentChooserView;
    failure = FailureOf(
        [&] { static_cast<TComponentChooserView*>(bare)->SetFamily(kTestFamily, nullptr, true); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, -5) << "no pop-up";
    delete bare;
}

// The program's chooser templates and the add dialog make the classes they name, with
// every part the choosers look for.
TEST_F(ChooserTest, TheProgramsTemplatesHoldTheirParts) {
    struct Template {
        int16_t id;
        const char* parts;
    };
    const Template templates[] = {
        {kChooserWithPreviewView, "NAME MENU COVW PRVW"},
        {kChooserView, "NAME MENU COVW"},
        {kListChooserView, "NAME MENU COVW LIST ADDB REMO UPBU DOWN"},
    };
    for (const Template& t : templates) {
        RView* root = GetViewServer().CreateViews(nullptr, nullptr, t.id, {0, 0}, true);
        // The list chooser's template passes this too, since ComponentListChooserView is itself a
        // TComponentChooserView.
        EXPECT_NE(dynamic_cast<TComponentChooserView*>(root), nullptr) << t.id;
        const std::string parts = t.parts;
        // Each code takes four characters and one blank, hence the step of 5: "NAME MENU COVW" is
        // read at 0, 5 and 10. A code must keep exactly four characters, or those after it are cut
        // wrongly.
        for (size_t at = 0; at < parts.size(); at += 5)
            EXPECT_NE(root->FindSubview(Code(parts.substr(at, 4).c_str())), nullptr)
                << t.id << " " << parts.substr(at, 4);
        delete root;
    }
    auto* preview =
        GetViewServer().CreateViews(nullptr, nullptr, kChooserWithPreviewView, {0, 0}, true);
    // Checks the class as well as the presence: the program's template must make its own
    // TCoChPreview, where the test window above has a TestChooserPreview.
    EXPECT_NE(dynamic_cast<TCoChPreview*>(preview->FindSubview(Code("PRVW"))), nullptr);
    delete preview;
    RWindow* dialog =
        GetViewServer().CreateViewsByID(ComponentListChooserView::kAddDialogView, nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dynamic_cast<TCompListView*>(dialog->FindSubview(Code("LIST"))), nullptr);
    EXPECT_NE(dialog->FindSubview(Code("ok  ")), nullptr);
    // Without this, closing could free the dialog and the delete below would free it a second
    // time.
    dialog->SetFreesOnClose(false);
    dialog->CloseWindow();
    delete dialog;
}

// The list of a family's records shows those with names, in registration order, with the
// padding at the end of a name (the first character of 'STR#' 9922, item 1) as blanks.
TEST_F(ChooserTest, TheRecordListShowsPaddingAsBlanks) {
    registry_->RegisterBuiltInComponent(kTestFamily, "", Code("anon"), nullptr, nullptr, nullptr,
                                        0);
    // Three cases: padding after a name, a name made of padding alone, and padding inside a name.
    // Only the run at the end turns to blanks, so "In_side_" becomes "In_side " and keeps its
    // first underscore.
    for (const char* name : {"Pad__", "__", "In_side_"})
        registry_->RegisterBuiltInComponent(kTestFamily, name, Code("pads"), nullptr, nullptr,
                                            nullptr, 0);
    // The hook is shared by the whole program, so it is saved here and put back as soon as the
    // family is set.
    auto* const saved = GetFoundationHooks().alerts.getIndexedString;
    GetFoundationHooks().alerts.getIndexedString = [](int16_t list, int16_t item) {
        return std::string(list == kComponentNamePaddingList && item == 1 ? "_" : "");
    };
    TCompListView records;
    records.SetFamily(kTestFamily);
    // The rows are read after the hook is restored, so the padding must already have been replaced
    // while SetFamily filled the list.
    GetFoundationHooks().alerts.getIndexedString = saved;
    const char* const rows[] = {"Full", "Plain", "COM", "Pad  ", "  ", "In_side "};
    ASSERT_EQ(records.GetRowCount(), 6) << "the record without a name is left out";
    for (int16_t row = 1; row <= 6; ++row) EXPECT_EQ(RowText(&records, row), rows[row - 1]);
    // Records count from 1, and a row past the last one gives null rather than failing.
    EXPECT_EQ(records.RecordAt(1), full_);
    EXPECT_EQ(records.RecordAt(7), nullptr);
}

// A preview that a background drawer draws behind stops it before it renders again.
TEST_F(ChooserTest, ThePreviewStopsItsBackgroundDrawer) {
    // Stands in for a drawer at work: it reports drawing until it is stopped once, and counts the
    // stops, so a needless second stop would show.
    struct Adorner : RDrawer, BGAdorner {
        bool IsDrawing() override { return drawing; }
        void StopDrawing() override {
            drawing = false;
            ++stops;
        }
        bool drawing = true;
        int stops = 0;
    };
    TestChooserPreview preview;
    preview.StopBackgroundDrawing();  // none attached
    auto* adorner = new Adorner;
    adorner->SetIdentifierField(BGAdorner::kIdentifier);
    preview.AddDrawer(adorner, 10, false);
    preview.StopBackgroundDrawing();
    preview.StopBackgroundDrawing();
    EXPECT_EQ(adorner->stops, 1) << "only while it draws";
    // Stopping the drawer must not itself cause a rendering.
    EXPECT_FALSE(preview.IsRendered());
}

}  // namespace
