#pragma once
#include <cstdint>

#include "framework/tables/RTableView.h"

class RIconCache;
class RIconControl;
class RStaticText;
struct ChoicePage;
struct WizardState;
struct WizardStep;

// The view that draws one choice of a wizard's grid: its picture ('PREV', an icon control), name
// ('TITL') and description ('HELP'). The grid stamps every cell with it.
class TWizardCell : public RView {
public:
    static constexpr uint32_t kPictureView = 0x50524556;  // 'PREV'
    static constexpr uint32_t kTitleView = 0x5449544C;    // 'TITL'
    static constexpr uint32_t kHelpView = 0x48454C50;     // 'HELP'

    void FinishCreate(RDocument* document) override;

    // The picture view shows the cache's entry of the key; a key of 0 shows no picture.
    void SetContent(RIconCache* cache, int32_t key, const RString& title, const RString& help);

private:
    RIconControl* picture_ = nullptr;
    RStaticText* title_ = nullptr;
    RStaticText* help_ = nullptr;
};

// The grid of a wizard's choice page: one cell per choice, as many columns as cells fit
// in its width, drawn by stamping its cell view. Picking a cell relabels the wizard's
// default button; a double click on the selected cell ends the page as that button does,
// with the option key it goes back as 'Prev' does.
class TWizardGridView : public RTableView {
public:
    static constexpr int32_t kEndPageEvent = 34;

    TWizardGridView() = default;
    ~TWizardGridView() override;

    // Replaces the cell view (the grid owns it) and lays out the page's choices, selecting
    // firstChoice (from 1). -5 without a page or a cell view.
    virtual void SetupGrid(RView* cellView, bool lastStep, WizardState* wizard, ChoicePage* page,
                           const WizardStep* step, int16_t firstChoice);
    // Empties the grid and forgets the page, whose pictures go with it.
    void ForgetPage();
    // Whether the cell's choice leads on: always before the last step, else when its entry
    // opens a sub-sequence. -1 without a step or for a choice beyond its entries.
    bool IsChoiceEnabled(ShortPoint cell);
    // The choice (from 0) of a cell; negative for (0, 0).
    int32_t ChoiceIndex(ShortPoint cell);

    bool IsValidCell(ShortPoint cell) override;
    void SetCellHilite(const CellSet& cells, uint8_t from, uint8_t to) override;
    void DrawCell(ShortPoint cell, const LongRect& rect) override;
    void SelectCell(ShortPoint cell, bool extend, bool hilite, bool select) override;
    void MouseDown(const LongPoint& point, REvent* event, void* data) override;

    ChoicePage* GetPage() const { return page_; }
    bool IsLastStep() const { return lastStep_; }

private:
    void FreeCellView();
    int32_t ChoiceCount() const;

    ChoicePage* page_ = nullptr;
    const WizardStep* step_ = nullptr;
    WizardState* wizard_ = nullptr;
    bool lastStep_ = true;
    RView* cellView_ = nullptr;
};
