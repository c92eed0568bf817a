#pragma once
#include <cstdint>

#include "framework/tables/RListView.h"
#include "framework/windows/RWindow.h"

class QueueState;
class RButton;
class TQueueBehavior;
class TQueueItem;

// The batch queue's window (view template 1020).
class TBatchQueueWindow : public RWindow {
public:
    static constexpr int16_t kTemplateID = 1020;
    // Closing only hides it: the queue shows the same window again.
    void CloseWindow() override;
};

// The queue's list: one row per job, with the file's name, the output file's name and the
// status text in three columns placed under the header views. Rows before the current
// one and the running one cannot be selected for editing or deleting.
class TQueueListView : public RListView {
public:
    static constexpr int32_t kSelectionEvent = 8;

    // The list's fields, then its text style.
    void ReadFields(RObjectStream& stream) override;
    bool IsValidItem(int16_t item) override;
    void DrawCell(ShortPoint cell, const LongRect& content) override;
    // Every selection change is told to the queue view (event 8).
    void SetSelection(const CellSet& cells, bool extend, bool hilite, bool select) override;

    void SetQueue(QueueState* queue) { queue_ = queue; }
    void SetColumns(int32_t name, int32_t output, int32_t status);

    // The multiple-file chooser; the chosen files that the queue can run join it.
    void AddFiles(TQueueBehavior& behavior);
    // Deletes the jobs of the selected rows that may be edited.
    void DeleteSelected();
    void ClearAll();
    // A selection, all of it editable, without the current row of a paused queue.
    bool CanEditSelection();
    // The first selected job's settings, then copied to the other selected jobs.
    void EditSettings();
    void SelectCurrent();

private:
    TQueueItem* ItemOfRow(int16_t row) const;

    int32_t columns_[3] = {0, 0, 0};
    QueueState* queue_ = nullptr;
    TQueueItem* copySource_ = nullptr;
};

// The root view of the queue's window: the list 'LIST' and the buttons 'ADD_', 'DEL_',
// 'CLEA', 'SETT', 'LAUN' and 'PAUS', enabled and titled by the queue's state.
class TQueueView : public RView {
public:
    void FinishCreate(RDocument* document) override;
    void* DoEvent(int32_t number, RObject* source, void* data) override;
    // The key of the second character of Add's title adds files, as the button does.
    bool DoKeyEvent(REvent* event) override;

    virtual void UpdateButtons();
    bool HasMultipleSelection();

    void SetQueue(QueueState* queue, TQueueBehavior* behavior);
    TQueueListView* GetList() const { return list_; }
    RButton* GetButton(uint32_t identifier) const;

private:
    void RunButton(uint32_t identifier);
    void SetButtonTitle(RButton* button, int16_t item);

    TQueueListView* list_ = nullptr;
    RButton* add_ = nullptr;
    RButton* delete_ = nullptr;
    RButton* clear_ = nullptr;
    RButton* settings_ = nullptr;
    RButton* launch_ = nullptr;
    RButton* pause_ = nullptr;
    QueueState* queue_ = nullptr;
    TQueueBehavior* behavior_ = nullptr;
};
