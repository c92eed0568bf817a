#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/geometry/LongRect.h"

struct ChoicePage;
class RButton;
class RIconCache;
class RResourceFile;
class RScrollView;
class RStaticText;
class RView;
class RWindow;
class RWizardMoreInfo;
class TWizardGridView;
class WizardHistory;
struct WizardStepList;

// Runs a wizard described by the resources of a resource file (WizardResources.h): step
// lists of pages, each a grid of choices or a column of fields, shown one at a time in a
// modal window of template 9501. The default button moves on (labelled with item 1 of
// 'STR#' 9551, "Finish" item 2 on the last step), 'Prev' goes back and restores the
// choices made before, 'cncl' or the close box cancel. Templates and texts are looked up
// in the wizard's file first, then in the files behind it.

// A field of the data page shown, with the kind it was built for and the pictures a
// picture field draws from.
struct WizardField {
    RView* view = nullptr;
    uint32_t kind = 0;
    std::unique_ptr<RIconCache> pictures;
};

// The running wizard: its window (null until the first shown page opens it) with the
// subviews it drives, its file, its first step list, and the views of the page shown.
struct WizardState {
    RWindow* window = nullptr;
    LongPoint savedLocation;
    bool hasSavedLocation = false;
    RStaticText* explanation = nullptr;  // 'Expl'
    RStaticText* question = nullptr;     // 'Qust'
    TWizardGridView* grid = nullptr;     // 'Grid'
    RButton* previous = nullptr;         // 'Prev'
    RScrollView* scroller = nullptr;     // 'scrl'
    RView* scrollBar = nullptr;          // 'vert'
    RButton* defaultButton = nullptr;    // 'ok  '
    RResourceFile* file = nullptr;
    int16_t firstListID = 0;
    std::vector<WizardField> fields;
    RWizardMoreInfo* moreInfo = nullptr;
    // How many step lists are open inside each other.
    int32_t nesting = 0;
};

inline constexpr int16_t kWizardWindowID = 9501;
inline constexpr int16_t kMissingWizardAlert = 9502;
inline constexpr int16_t kNextLabelList = 9551;
// Step lists may open one another; a chain deeper than this is refused (-1) rather than
// recursing without end.
inline constexpr int32_t kMaxWizardNesting = 64;

// Runs the step lists from firstListID; the callback gets the history once the user
// finishes, before it is freed. True when the user finished; false when the user
// cancelled or the first list is missing (alert 9502). -5 when the file cannot be opened;
// any failure of the run frees what it holds and goes on.
using WizardCallback = void (*)(intptr_t callerValue, const WizardHistory& history,
                                RResourceFile* file);
bool RunWizardFromResource(intptr_t callerValue, int16_t firstListID, const char* path,
                           WizardCallback callback);

// The animation between pages, run on the wizard's window: outwards when the user moves on
// to more pages, inwards when going back. AnimateZoomFromView unless replaced (tests record
// it); null puts it back.
using WizardZoom = void (*)(RView* window, bool opening);
void SetWizardZoom(WizardZoom zoom);
void ZoomWizardWindow(const WizardState& state, bool opening);

// The default button reads "Finish" when last, "Next" otherwise.
void SetNextLabel(WizardState* wizard, bool last);
void SetScrollStep(WizardState* wizard, int16_t cellWidth, int16_t cellHeight);
// The icon key of the choice (from 0); the page's icon cache is made on the first call,
// for pictures of the size of that choice's picture.
int32_t GetChoiceIcon(ChoicePage* page, int32_t index);
