/*
 * Shows the batch queue as a three-column list with buttons, and turns clicks and keys into queue
 * operations. TQueueView looks up its list and buttons by identifier when it is created and
 * receives the queue later through SetQueue. A button hit goes from DoEvent through RunButton to
 * the list or the queue, after which UpdateButtons sets titles and dimming from the queue's state.
 * A selection change in the list reaches TQueueView as an event. Rows count from 1 and match the
 * queue's item indexes.
 */
#include "images/batch/QueueViews.h"

#include <memory>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/CharCase.h"
#include "foundation/utilities/UISettings.h"
#include "framework/dialogitems/RButton.h"
#include "framework/dialogs/Alerts.h"
#include "images/batch/QueueBehavior.h"
#include "images/batch/QueueItem.h"
#include "platform/dialogs/WinMultipleFileDialog.h"
#include "platform/ports/RGDPort.h"

REGISTER_CLASS(TBatchQueueWindow)
REGISTER_CLASS(TQueueListView)
REGISTER_CLASS(TQueueView)

namespace {

constexpr uint32_t kListView = 0x4C495354;     // 'LIST'
constexpr uint32_t kAddButton = 0x4144445F;    // 'ADD_'
constexpr uint32_t kDeleteButton = 0x44454C5F; // 'DEL_'
constexpr uint32_t kClearButton = 0x434C4541;  // 'CLEA'
constexpr uint32_t kSettingsButton = 0x53455454;  // 'SETT'
constexpr uint32_t kLaunchButton = 0x4C41554E;    // 'LAUN'
constexpr uint32_t kPauseButton = 0x50415553;     // 'PAUS'
constexpr uint32_t kNameHeader = 0x464E4353;      // 'FNCS'
constexpr uint32_t kOutputHeader = 0x494D4746;    // 'IMGF'
constexpr uint32_t kStatusHeader = 0x53545453;    // 'STTS'
constexpr int16_t kButtonTitles = 1600;
constexpr int16_t kStopTitle = 3;
constexpr int16_t kLaunchTitle = 4;
constexpr int16_t kPauseTitle = 5;
constexpr int16_t kResumeTitle = 6;
constexpr int16_t kChooserTitle = 3065;
constexpr int16_t kCannotRunAlert = 3066;
constexpr int32_t kColumnGap = 4;
constexpr int32_t kMinimumWidth = 200;
constexpr uint8_t kBoldFace = 1;
constexpr uint32_t kAnyFileType = 0x2A2A2A2A;  // '****'
constexpr char kCouldNotRead[] = "Could Not Read File";
constexpr int16_t kGreyTextColour = 9;

// The context arrives as void*, so AddFiles has to pass exactly a TQueueBehavior pointer for this
// cast to hold.
RNamedFileItem* MakeChosenItem(RFileSpec* file, bool plainChoice, void* behavior) {
    return static_cast<TQueueBehavior*>(behavior)->MakeItem(file, plainChoice);
}

// One line per row: a text too long for its column is shortened with "..." where the
// justification says (kMiddleEllipsis keeps a path's file name in sight).
constexpr int32_t kMiddleEllipsis = 4;
constexpr int32_t kEndEllipsis = 8;
constexpr int32_t kSingleLine = 2;

void DrawText(RTableView& list, const LongRect& rect, const RString& text, int32_t ellipsis) {
    RGDPort* port = list.GetPort();
    // Headers that lie 4 or less apart leave a column no width once the gap is taken off; nothing
    // is drawn then.
    if (port == nullptr || rect.right <= rect.left) return;
    ShortRect area;
    list.LocalToWindowRect(rect, &area);
    port->DrawTextInRect(area, text, ellipsis, kSingleLine);
}

}  // namespace

// Does not delete the window: the behaviour keeps its pointer, opens the window again on the next
// command and deletes it in its destructor.
void TBatchQueueWindow::CloseWindow() {
    Close();
}

// When reading fails the view deletes itself and raises the failure again, so the caller must not
// use or delete it afterwards. The failure is held in a local, which outlives the object.
void TQueueListView::ReadFields(RObjectStream& stream) {
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        RListView::ReadFields(stream);
        ReadTextFields(stream);
    });
    if (!failure) return;
    delete this;
    RaiseFailure(failure->code, failure->message);
}

void TQueueListView::SetColumns(int32_t name, int32_t output, int32_t status) {
    columns_[0] = name;
    columns_[1] = output;
    columns_[2] = status;
}

TQueueItem* TQueueListView::ItemOfRow(int16_t row) const {
    return queue_ != nullptr ? queue_->ItemAt(row) : nullptr;
}

// Refuses done jobs, and the current one while a worker exists: with the current index at 3, rows
// from 3 on can be valid when idle, and rows from 4 on otherwise. CanEditSelection asks again
// about selected rows, since a job may have started or finished after it was selected.
bool TQueueListView::IsValidItem(int16_t item) {
    if (queue_ != nullptr) {
        if (item < queue_->GetCurrent()) return false;
        if (item == queue_->GetCurrent() && !queue_->IsIdle()) return false;
    }
    return RListView::IsValidItem(item);
}

void TQueueListView::SetSelection(const CellSet& cells, bool extend, bool hilite, bool select) {
    RListView::SetSelection(cells, extend, hilite, select);
    // Sent after the base class has stored the selection, because TQueueView answers it by reading
    // that selection to dim or enable its buttons.
    DoEvent(kSelectionEvent, this, nullptr);
}

void TQueueListView::DrawCell(ShortPoint cell, const LongRect& content) {
    TQueueItem* item = ItemOfRow(cell.v);
    if (item == nullptr || queue_ == nullptr) return;
    const bool done = cell.v < queue_->GetCurrent();
    // True as soon as a worker exists, even before the item's own running flag is set.
    const bool running = cell.v == queue_->GetCurrent() && !queue_->IsIdle();
    UITextStyle& style = GetTextStyle();
    // The style is changed in place, so the old face is kept here and put back after the row is
    // drawn.
    const uint8_t face = style.GetFace();
    style.SetFace((done || running) ? kBoldFace : 0);
    ApplyTextStyle();
    RGDPort* port = GetPort();
    const RGB16 colour = port != nullptr ? port->GetForeColor() : RGB16{};
    if (done && port != nullptr) port->SetForeColor(GetUISettings().colors[kGreyTextColour]);

    LongRect rect = content;
    rect.left = content.left + columns_[0];
    // With columns at 0, 150 and 300 and a left edge of 10, the name runs from 10 to 156 and the
    // output name from 160 to 306.
    rect.right = content.left + columns_[1] - kColumnGap;
    RString255 text(item->GetName());
    text.ToLower();
    DrawText(*this, rect, text, kMiddleEllipsis);

    rect.left = content.left + columns_[1];
    rect.right = content.left + columns_[2] - kColumnGap;
    // Drawing a row may make its output file, as this works on demand. A missing file, or one
    // whose type is still kAnyFileType, leaves the column blank.
    RFileSpec* output = item->GetOutputFile();
    uint32_t type = kAnyFileType;
    if (output != nullptr) output->GetFileType(type);
    if (output != nullptr && type != kAnyFileType) {
        output->GetName(text);
        text.ToLower();
        DrawText(*this, rect, text, kMiddleEllipsis);
    }

    rect.left = content.left + columns_[2];
    rect.right = content.right;
    DrawText(*this, rect, item->GetStatusText(), kEndEllipsis);

    if (done && port != nullptr) port->SetForeColor(colour);
    style.SetFace(face);
    ApplyTextStyle();
}

// Runs the file dialog and moves the chosen jobs into the queue. The dialog can hold jobs before
// it is confirmed, so they are deleted when it fails or is left unfinished. The list must have its
// queue by now; RunButton tests for one first.
void TQueueListView::AddFiles(TQueueBehavior& behavior) {
    std::unique_ptr<PointerList> types(new PointerList);
    behavior.AddFileTypes(types.get());
    std::unique_ptr<RWinMultipleFileDialog> chooser(
        FailIfNull(NewWinMultipleFileDialog(nullptr, &behavior, MakeChosenItem, false)));
    RString255 title;
    ReadResourceString(title, kChooserTitle, 1);
    chooser->SetTitle(title);
    chooser->SetFileTypes(types.get());
    std::optional<CaughtFailure> failure = CatchFailure([&] { chooser->Run(); });
    if (failure) {
        chooser->DeleteAllItems();
        // release gives up the unique_ptr's ownership, so that the list is not deleted a second
        // time after FreeFileTypeList.
        FreeFileTypeList(types.release());
        RaiseFailure(failure->code, failure->message);
    }
    if (!chooser->IsFinished()) chooser->DeleteAllItems();
    RString255 message;
    ReadResourceString(message, kCannotRunAlert, 1);
    PendingAlert alert(std::string_view(message.GetBuffer(), message.GetByteLength()));
    PointerList* chosen = chooser->GetItems();
    while (chosen->Count() > 0) {
        auto* item = static_cast<TQueueItem*>(chosen->PopFirst());
        if (!item->CanRun()) {
            // Only noted here, so that two refused files out of five give one alert after the
            // loop.
            alert.pending = 1;
            delete item;
            continue;
        }
        // AddItem appends the job before calling WillRun, so one whose WillRun raises is already
        // queued. It stays there with the message added to its status, and the remaining files are
        // still taken.
        if (CatchFailure([&] { queue_->AddItem(item); })) {
            RString255 status(item->GetStatusText());
            RString255 suffix(kCouldNotRead);
            status.Append(suffix);
            item->SetStatusText(status);
        }
    }
    if (alert.pending != 0) alert.Show();
    ScrollSizeIntoView(true);
    FreeFileTypeList(types.release());
}

// Works from the last row up, because deleting a row renumbers those after it: with rows 2 and 4
// selected, deleting 2 first would turn row 4 into row 3.
void TQueueListView::DeleteSelected() {
    if (queue_ == nullptr) return;
    // Only the rows that are selected themselves, not every row between the first and
    // the last selected.
    for (int16_t row = GetRowCount(); row >= 1; --row)
        if (IsItemSelected(row)) queue_->DeleteItemAt(row);
    if (!IsValidItem(GetFirstSelectedItem())) DeselectAll(true);
}

void TQueueListView::ClearAll() {
    if (queue_ != nullptr) queue_->ClearAll();
}

bool TQueueListView::CanEditSelection() {
    if (queue_ == nullptr || !HasSelection()) return false;
    const int16_t first = GetFirstSelectedItem();
    const int16_t last = GetLastSelectedItem();
    if (first < 1) return false;
    for (int16_t row = first; row <= last; ++row) {
        // Rows between two selected ones need not be selected: with 3 and 5 chosen, 4 is passed
        // over.
        if (!GetSelection().Contains({1, row})) continue;
        if (!IsValidItem(row)) return false;
        // A paused queue will run this job again, so it is kept from being edited although the
        // queue is idle.
        if (row == queue_->GetCurrent() && queue_->IsPaused()) return false;
    }
    return true;
}

// Edits the first selected job and then copies its settings to the other selected ones, so they
// are entered only once. copySource_ names the first job while the copying goes on.
void TQueueListView::EditSettings() {
    if (!CanEditSelection()) return;
    TQueueItem* first = ItemOfRow(GetFirstSelectedItem());
    if (first == nullptr) return;
    first->EditSettings();
    copySource_ = first;
    for (int16_t row = GetFirstSelectedItem(); row <= GetLastSelectedItem(); ++row) {
        TQueueItem* item = ItemOfRow(row);
        if (item != nullptr && item != first && IsItemSelected(row))
            item->CopySettingsFrom(*first);
    }
    copySource_ = nullptr;
    Invalidate();
}

// Selects nothing, despite the name: it clears the selection and redraws the current row.
// ItemFinished calls it before moving on, so that row is the job just finished.
void TQueueListView::SelectCurrent() {
    DeselectAll(true);
    if (queue_ != nullptr) InvalidateItem(queue_->GetCurrent());
}

void TQueueView::FinishCreate(RDocument* document) {
    RView::FinishCreate(document);
    // The cast gives null for a view that is missing or of another class. Without a list,
    // OpenWindow gives up the whole window; a missing button is tolerated by the code that uses
    // it.
    list_ = dynamic_cast<TQueueListView*>(FindSubview(kListView));
    add_ = GetButton(kAddButton);
    delete_ = GetButton(kDeleteButton);
    clear_ = GetButton(kClearButton);
    settings_ = GetButton(kSettingsButton);
    launch_ = GetButton(kLaunchButton);
    pause_ = GetButton(kPauseButton);
    RView* name = FindSubview(kNameHeader);
    RView* output = FindSubview(kOutputHeader);
    RView* status = FindSubview(kStatusHeader);
    if (list_ != nullptr && name != nullptr && output != nullptr && status != nullptr)
        list_->SetColumns(name->GetLocation().h, output->GetLocation().h, status->GetLocation().h);
    if (RWindow* window = GetWindow()) {
        // Height goes in the high 16 bits and width in the low ones: a view 300 high gives 300 <<
        // 16 | 200, which is 0x012C00C8. The view's height at creation thus becomes the window's
        // minimum.
        const int32_t minimum = static_cast<int32_t>(static_cast<uint32_t>(GetSize().v) << 16 |
                                                     static_cast<uint16_t>(kMinimumWidth));
        window->SetSizeLimits(minimum, 0x7FFF7FFF);
    }
}

RButton* TQueueView::GetButton(uint32_t identifier) const {
    return dynamic_cast<RButton*>(const_cast<TQueueView*>(this)->FindSubview(identifier));
}

void TQueueView::SetQueue(QueueState* queue, TQueueBehavior* behavior) {
    queue_ = queue;
    behavior_ = behavior;
    if (list_ != nullptr) list_->SetQueue(queue);
}

bool TQueueView::HasMultipleSelection() {
    return list_ != nullptr && list_->GetFirstSelectedItem() != list_->GetLastSelectedItem();
}

void TQueueView::SetButtonTitle(RButton* button, int16_t item) {
    if (button == nullptr) return;
    RString255 title;
    ReadResourceString(title, kButtonTitles, item);
    button->SetNativeText(title, true);
}

// Tells three states apart. When a worker exists but its item is not marked as running, as between
// two jobs, the titles stay as they were and the launch and pause buttons are dimmed.
void TQueueView::UpdateButtons() {
    if (queue_ == nullptr || list_ == nullptr) return;
    const bool idle = queue_->IsIdle();
    const bool running = queue_->IsRunningItem();
    const int16_t rows = list_->GetRowCount();
    const int16_t current = queue_->GetCurrent();
    if (running) {
        SetButtonTitle(launch_, kStopTitle);
        SetButtonTitle(pause_, kResumeTitle);
    } else if (idle) {
        SetButtonTitle(launch_, kLaunchTitle);
        SetButtonTitle(pause_, kPauseTitle);
    }
    auto enable = [](RButton* button, bool enabled) {
        // IsDimmed equal to enabled means the button is in the wrong state, so buttons that are
        // already right are not touched.
        if (button != nullptr && button->IsDimmed() == enabled) button->SetDimmed(!enabled, true, true);
    };
    enable(add_, true);
    enable(delete_, idle && list_->HasSelection());
    enable(clear_, idle && rows > 0);
    enable(settings_, list_->CanEditSelection());
    if (running) {
        enable(pause_, true);
        enable(launch_, current <= rows);
    } else if (idle) {
        enable(pause_, queue_->IsPaused());
        // Dimmed when nothing waits: with 3 rows all done the index is 4, and an empty queue
        // compares 1 with 0. A paused queue is resumed by the pause button instead.
        enable(launch_, current <= rows && !queue_->IsPaused());
    } else {
        enable(pause_, false);
        enable(launch_, false);
    }
}

void TQueueView::RunButton(uint32_t identifier) {
    if (queue_ == nullptr || list_ == nullptr) return;
    switch (identifier) {
        case kAddButton:
            if (behavior_ != nullptr) list_->AddFiles(*behavior_);
            break;
        case kDeleteButton: list_->DeleteSelected(); break;
        case kClearButton: list_->ClearAll(); break;
        case kSettingsButton: list_->EditSettings(); break;
        // Launch and Pause both look at the queue's state themselves, so each button serves for
        // two opposite actions.
        case kLaunchButton: queue_->Launch(); break;
        case kPauseButton: queue_->Pause(); break;
        default: break;
    }
}

void* TQueueView::DoEvent(int32_t number, RObject* source, void* data) {
    if (number == TQueueListView::kSelectionEvent && source == list_) {
        UpdateButtons();
        return nullptr;
    }
    auto* button = dynamic_cast<RButton*>(source);
    if (number == RButton::kHitEvent && button != nullptr) {
        RunButton(button->GetViewIdentifier());
        // Needed even though many queue methods update the buttons themselves: AddItem, for one,
        // does not.
        UpdateButtons();
        return nullptr;
    }
    return RView::DoEvent(number, source, data);
}

bool TQueueView::DoKeyEvent(REvent* event) {
    if (add_ != nullptr && !add_->IsDimmed() && event != nullptr) {
        RString255 title;
        add_->GetNativeText(&title);
        // The key is compared with the title's second byte, regardless of case: for a title such
        // as "&Add", both a and A match. The length test keeps a shorter title from being read
        // past its end.
        if (title.GetByteLength() >= 2 &&
            UpperCaseByte(static_cast<uint8_t>(title.GetBuffer()[1])) ==
                UpperCaseByte(static_cast<uint8_t>(event->character))) {
            add_->Flash();
            RunButton(kAddButton);
            UpdateButtons();
            return true;
        }
    }
    return RView::DoKeyEvent(event);
}
