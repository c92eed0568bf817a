#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "framework/tables/TextTableViews.h"
#include "framework/windows/RWindow.h"

struct ComponentFamily;
class PointerList;
class RScrollView;
class RStaticText;
class TCompListView;

// The image module's plug-in lists that the first four rows of the family list stand for:
// file formats, acquire, export and filter plug-ins.
using ExtensionPlugInLists = std::array<const PointerList*, 4>;

inline constexpr int32_t kExtensionsCommand = 1050;
inline constexpr int16_t kExtensionsWindowView = 2650;
inline constexpr int16_t kPlugInKindNames = 5405;

// The extensions window's list of what can be looked at: the four plug-in kinds (texts 1
// to 4 of 'STR#' 5405), then every registered family whose name is neither empty nor
// begins with a blank, in registration order.
class TCompFamilyListView : public RTextListView {
public:
    static constexpr int16_t kPlugInRows = 4;

    // Takes the registry's families as they are now; the selection is dropped.
    void Fill();
    // The family a row shows; null for the plug-in rows and outside the list.
    const ComponentFamily* FamilyAt(int16_t row) const;

    void GetItemText(int16_t item, RString& text) override;

private:
    std::vector<const ComponentFamily*> families_;
};

// The extensions window (view 2650): its family list 'FAMI' chooses what the component
// list 'COMP' shows, and the selected component's or plug-in's file, version and comment
// show in 'FILE', 'VERS' and 'COMT'; 'PSAB' shows a plug-in's about box. Each list lies in
// a scroll view ('FAMS', 'COMS') that clips it, steps a row at a time, shows its vertical
// bar only while rows are out of sight, and keeps the selected row in sight.
class TAboutXWindow : public RWindow {
public:
    // Finds the lists, their scroll views, fields and button (-5 for any missing), fills
    // the family list and leaves the component list empty.
    void Fill(const ExtensionPlugInLists& plugIns);

    void SelectionChanged(RObject* source) override;
    void* DoEvent(int32_t number, RObject* source, void* data) override;

private:
    void ShowFamilyRow(int16_t row);
    void ShowComponentRow(int16_t row);
    // Shows or hides the field with its label.
    void ShowField(RStaticText* field, bool shown);
    void ShowAboutButton(bool shown);

    ExtensionPlugInLists plugIns_{};
    TCompFamilyListView* families_ = nullptr;
    TCompListView* components_ = nullptr;
    RScrollView* familyScroller_ = nullptr;
    RScrollView* componentScroller_ = nullptr;
    RStaticText* file_ = nullptr;
    RStaticText* version_ = nullptr;
    RStaticText* comment_ = nullptr;
    RView* about_ = nullptr;
};

// Builds window 2650 (-5 when it is missing or no TAboutXWindow), fills it, runs it
// modally and closes it; a failure closes it first and is raised again.
void OpenExtensionsWindow(const ExtensionPlugInLists& plugIns);
