/*
 * Shows one queue job's settings in a dialog and writes them back when it ends with OK.
 * RunTevSettingsDialog builds the window, fills the controls from the job, applies the dimming
 * rules and sends a hit event to the radio of the job's mode. While the dialog runs, DoEvent
 * switches panes and dims controls. ReadBack then copies the controls into the job and, in filter
 * mode, runs the chosen filter once on a blank image to get its parameters. The format popup and
 * ReadFormatItem must work from the same list of writers in the same order.
 */
#include "images/batch/TevSettingsDialog.h"

#include <memory>

#include "foundation/events/REvent.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/FileTypes.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "framework/controls/RPlatformControl.h"
#include "framework/dialogitems/RButton.h"
#include "framework/dialogitems/RPopupView.h"
#include "framework/dialogitems/RRadio.h"
#include "framework/dialogitems/RStaticText.h"
#include "framework/views/ViewServer.h"
#include "images/Image.h"
#include "images/app/ImageApplication.h"
#include "images/batch/AAQueueBehavior.h"
#include "images/batch/AAQueueItem.h"
#include "images/documents/ImageOperations.h"
#include "images/plugins/FilterRunner.h"
#include "images/plugins/PlugInDialog.h"
#include "images/plugins/PlugInHandles.h"
#include "images/plugins/PlugInRecord.h"

REGISTER_CLASS(TFilterListView)
REGISTER_CLASS(TTevSettingsDlg)

namespace {

constexpr uint32_t kOkItem = 0x6F6B2020;  // 'ok  '
constexpr int32_t kRadioHitEvent = 12;
constexpr int32_t kCheckBoxHitEvent = 4;
constexpr int16_t kDepthItems = 6;
// Item n of the depth popup stands for kDepths[n - 1], so the menu's items and this table have to
// keep the same order.
constexpr int16_t kDepths[kDepthItems] = {1, 2, 4, 8, 16, 32};
// Item 4 is 8 bits, the last depth for which ApplyDepthRule leaves the palette controls usable.
constexpr int16_t kDeepestPaletteItem = 4;
// Items 1 and 2 are the same-format entry and the separator, so the first writer is item 3.
constexpr int16_t kFirstFormatItem = 3;
constexpr int16_t kBlankPicture = 6000;
constexpr uint32_t kPictureType = 0x50494354;  // 'PICT'
constexpr char kSameFormat[] = "Same Format";

// Null means that the dialog runs with RunModal.
TevSettingsRunner gRunner = nullptr;

// Packs four characters with the first in the highest byte, so "FORM" gives 0x464F524D. The array
// size of 5 makes the compiler refuse a literal that is not exactly four characters long, and the
// casts to uint8_t keep a negative char from spreading its sign over the higher bytes.
constexpr uint32_t Code(const char (&text)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 |
           static_cast<uint8_t>(text[3]);
}

template <typename View>
View& Require(RView& root, const char (&identifier)[5]) {
    // The cast also fails when the view exists but has another class, so a template with the wrong
    // kind of control raises the same failure as one without it.
    auto* view = dynamic_cast<View*>(root.FindSubview(Code(identifier)));
    if (view == nullptr) RaiseFailure(kFailNullObject, 0);
    return *view;
}

bool IsOn(RView& root, const char (&identifier)[5]) {
    return Require<RPlatformControl>(root, identifier).GetValue() != 0;
}

void SetOn(RView& root, const char (&identifier)[5], bool on) {
    Require<RPlatformControl>(root, identifier).SetValue(on ? 1 : 0, false);
}

void Dim(RView& root, const char (&identifier)[5], bool dimmed) {
    Require<RView>(root, identifier).SetDimmed(dimmed, true, true);
}

int32_t NumberOf(RView& root, const char (&identifier)[5]) {
    RString255 text;
    Require<RStaticText>(root, identifier).GetText(&text);
    return text.GetLong();
}

void SetNumber(RView& root, const char (&identifier)[5], int32_t value) {
    RString255 text;
    text.SetLong(value);
    Require<RStaticText>(root, identifier).SetText(text, false);
}

int16_t DepthItem(int16_t depth) {
    // Finds the popup item of a depth: 8 is at index 3 and gives item 4. A depth that is not in
    // the table gets the last item, 32 bits.
    for (int16_t i = 0; i < kDepthItems; ++i)
        if (kDepths[i] == depth) return static_cast<int16_t>(i + 1);
    return kDepthItems;
}

uint32_t FirstFileType(const PlugInRecord& format) {
    FileTypeRecord record;
    format.FillFileTypeRecord(record, true);
    return record.GetTypeCode();
}

// The dialog's tree, closed and deleted however the caller leaves.
struct DialogTree {
    DialogTree()
        : window(dynamic_cast<TTevSettingsDlg*>(
              GetViewServer().CreateViewsByID(TTevSettingsDlg::kTemplateID, nullptr))) {
        // A failure raised here leaves the constructor unfinished, so the destructor does not run
        // and can count on a window that is not null.
        if (window == nullptr) RaiseFailure(kFailNullObject, 0);
    }
    ~DialogTree() {
        window->Close();
        delete window;
    }
    // A copy would close and delete the same window a second time.
    DialogTree(const DialogTree&) = delete;
    DialogTree& operator=(const DialogTree&) = delete;

    TTevSettingsDlg* window;
};

// 'FORM': the same format, a separator, then the writing formats in the queue's order.
void FillFormats(RView& root, const PointerList& writers, int16_t item) {
    RPopupView& popup = Require<RPopupView>(root, "FORM");
    popup.RemoveAllItems(false);
    popup.AppendItem(RString255(kSameFormat), false);
    popup.AppendItem(RString255("-"), false);
    // Writer i lands on item i + 2, the offset that ReadFormatItem takes off again.
    for (int32_t i = 1; i <= writers.Count(); ++i)
        popup.AppendItem(static_cast<PlugInRecord*>(writers.At(i))->GetName(), false);
    popup.RebuildNativeMenu();
    // The saved item may no longer exist if there are now fewer writers. With three writers the
    // popup has five items, so a saved 7 falls back to item 1, the same format.
    popup.SetShortValue(item >= 1 && item <= popup.GetItemCount() ? item : 1, false);
}

void ShowSettings(RView& root, const EnhanceSettings& settings) {
    SetOn(root, "IDPI", settings.resample != 0);
    SetOn(root, "ADDC", settings.addColors != 0);
    SetOn(root, "RMLP", settings.rmlp != 0);
    SetOn(root, "DITH", settings.dither != 0);
    SetOn(root, "NTSC", settings.ntsc != 0);
    SetOn(root, "SYPL", settings.systemPalette != 0);
    // The two palette radios show one flag, so this one gets the opposite value; ReadSettings
    // needs to look at 'SYPL' alone.
    SetOn(root, "ADPL", settings.systemPalette == 0);
    SetNumber(root, "TRSH", settings.threshold);
    // The resolution is kept as 16.16 fixed point and shown without its fraction: 300 dots per
    // inch is stored as 300 * 65536 = 19660800 and shown as 300.
    SetNumber(root, "PRDP", settings.targetResolution >> 16);
    Require<RPopupView>(root, "PRDE").SetShortValue(DepthItem(settings.targetDepth), false);
}

void ReadSettings(RView& root, EnhanceSettings& settings) {
    settings.resample = IsOn(root, "IDPI") ? 1 : 0;
    settings.addColors = IsOn(root, "ADDC") ? 1 : 0;
    settings.rmlp = IsOn(root, "RMLP") ? 1 : 0;
    settings.dither = IsOn(root, "DITH") ? 1 : 0;
    settings.ntsc = IsOn(root, "NTSC") ? 1 : 0;
    settings.systemPalette = IsOn(root, "SYPL") ? 1 : 0;
    // The text is read as a 32-bit number and then narrowed to 16 bits; no range is checked here.
    settings.threshold = static_cast<int16_t>(NumberOf(root, "TRSH"));
    settings.targetResolution =
        static_cast<int32_t>(static_cast<uint32_t>(NumberOf(root, "PRDP")) << 16);
    const int16_t item = Require<RPopupView>(root, "PRDE").GetCurrentItem();
    // An item outside 1 to 6 counts as item 6, so the index stays inside the table and the depth
    // becomes 32 bits, as in DepthItem.
    settings.targetDepth = kDepths[(item >= 1 && item <= kDepthItems ? item : kDepthItems) - 1];
}

// The blank image's size: the frame of picture 6000.
ShortRect BlankPictureFrame() {
    std::unique_ptr<RResourceHandle> picture(GetResource(kPictureType, kBlankPicture));
    // A picture starts with a 16-bit size followed by its frame as top, left, bottom and right, at
    // bytes 2, 4, 6 and 8. Ten bytes are therefore the least that can be read.
    if (picture == nullptr || picture->size < 10) RaiseFailure(kFailNullObject, 0);
    auto word = [&](int at) {
        return static_cast<int16_t>(picture->data[at] << 8 | picture->data[at + 1]);
    };
    // The frame is moved to the origin, bottom and right being its height and width. A frame of
    // top 10, left 20, bottom 110, right 220 gives 100 high and 200 wide.
    return ShortRect{0, 0, static_cast<int16_t>(word(6) - word(2)),
                     static_cast<int16_t>(word(8) - word(4))};
}

// The filter's parameters, asked while it runs once on a blank image.
void CaptureFilterParameters(TAAQueueItem& job) {
    TImageApplication& application = *FailIfNull(GetImageApplication());
    PlugInRecord& filter = *FailIfNull(job.GetFilterSettings().plugIn);
    const ShortRect frame = BlankPictureFrame();
    std::unique_ptr<TImage> blank(new TImage);
    blank->Setup(application.GetTileCache(), frame.right, frame.bottom,
                 RGB16{0xFFFF, 0xFFFF, 0xFFFF}, 32, 1);
    // The filtered image is dropped on return, since the run is made for the parameters alone.
    std::unique_ptr<TImage> result;
    FormatCallOptions options;
    options.abort = OperationAbortProc;
    options.progress = OperationProgressYieldProc;
    options.maxData = application.GetPlugInMemoryAllowance();
    PlugInHandle parameters = job.GetFilterSettings().parameters;
    FilterRequest request;
    request.askParameters = true;
    request.run = true;
    // The failure is held back so that the job gets the parameters handle first; it is raised
    // again afterwards with the same code and message.
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        RunFilterPlugIn(filter, *blank, result, nullptr, frame, application.GetTileCache(),
                        options, parameters, request);
    });
    job.SetFilterParameters(parameters);
    if (failure) RaiseFailure(failure->code, failure->message);
}

// The mode, format and enhancement settings are already in the job when the filter runs, so a
// failure there leaves those changes in place. The dialog is still open at that point, as its
// DialogTree lives until RunTevSettingsDialog is left.
void ReadBack(TTevSettingsDlg& dialog, TAAQueueItem& job) {
    if (IsOn(dialog, "ENHB"))
        job.SetMode(TAAQueueItem::kEnhance);
    else if (IsOn(dialog, "FILB"))
        job.SetMode(TAAQueueItem::kFilter);
    else
        job.SetMode(TAAQueueItem::kEasyEnhance);
    const PointerList& writers = job.GetBehavior()->GetWritingFormats();
    ReadFormatItem(Require<RPopupView>(dialog, "FORM").GetCurrentItem(), writers,
                   job.GetSaveSettings());
    ReadSettings(dialog, job.GetEnhanceSettings());
    // The list's choice is stored in every mode, not just for filter jobs, so it is there when the
    // job is later switched to filtering.
    job.GetFilterSettings().plugIn = Require<TFilterListView>(dialog, "PLUG").GetSelectedPlugIn();
    if (job.GetMode() == TAAQueueItem::kFilter && job.GetFilterSettings().plugIn != nullptr)
        CaptureFilterParameters(job);
}

// The first view of the tree, in order, that wants to be the target; null when none.
RView* FirstTargetOf(RView& view) {
    // Searches depth first: each subview is tested before its own subviews, and those before its
    // next sibling. The view passed in is not tested itself.
    for (int32_t i = 1; i <= view.GetSubviews().Count(); ++i) {
        RView* subview = view.GetSubviewAt(i);
        if (subview->WantsToBeTarget()) return subview;
        if (RView* found = FirstTargetOf(*subview)) return found;
    }
    return nullptr;
}

}  // namespace

void SetTevSettingsRunner(TevSettingsRunner runner) {
    gRunner = runner;
}

void RegisterTevSettingsClasses() {
    RegisterClassId("TTevSettingsDlg", TTevSettingsDlg::kClassSignature);
    RegisterClassId("TFilterListView", TFilterListView::kClassSignature);
}

void ReadFormatItem(int16_t item, const PointerList& writers, SaveSettings& save) {
    save.formatItem = item;
    if (item == 1) {
        save.outputType = SaveSettings::kSameFormat;
        save.format = nullptr;
        return;
    }
    // Turns the item back into a position counted from 1: item 3 is writer 1, item 5 is writer 3.
    auto* format = static_cast<PlugInRecord*>(writers.At(item - kFirstFormatItem + 1));
    // Without a record the earlier format and output type stay, though the item number has already
    // been stored.
    if (format == nullptr) return;
    save.format = format;
    // The file is named by the format's type, so its extension says what its bytes are.
    save.outputType = FirstFileType(*format);
}

void TFilterListView::FinishCreate(RDocument* document) {
    TPlugListView::FinishCreate(document);
    if (TImageApplication* application = GetImageApplication())
        SetPlugInList(&application->GetFilterPlugIns());
    // The first filter is selected at the start, so a job whose filter is not found by
    // SelectPlugIn still shows a choice.
    if (GetRowCount() > 0) SelectItem(1, false, false, true);
}

bool TFilterListView::DoKeyEvent(REvent* event) {
    // A null event goes to the base class, as does any key except up and down; the test for null
    // has to come first because the character is read next.
    if (event == nullptr ||
        (event->character != TPlugDialog::kUpKey && event->character != TPlugDialog::kDownKey))
        return TPlugListView::DoKeyEvent(event);
    StepSelection(event->character == TPlugDialog::kUpKey);
    return true;
}

PlugInRecord* TFilterListView::GetSelectedPlugIn() {
    return const_cast<PlugInRecord*>(RecordAt(GetFirstSelectedItem()));
}

void TFilterListView::SelectPlugIn(const PlugInRecord* record) {
    for (int16_t row = 1; row <= GetRowCount(); ++row) {
        // Records are compared by address, so the job must point to a record of this same list.
        // When none matches, the selection is left as it was.
        if (RecordAt(row) != record) continue;
        SelectItem(row, false, true, true);
        ScrollIntoView(true);
        return;
    }
}

void TTevSettingsDlg::FinishCreate(RDocument* document) {
    RWindow::FinishCreate(document);
    Dim(*this, "PRDP", true);
    Require<RPopupView>(*this, "PRDE").SetShortValue(kDepthItems, false);
    ApplyDepthRule();
}

void TTevSettingsDlg::ApplyDepthRule() {
    // Reducing to a palette concerns depths up to 8 bits: item 4 keeps the three controls usable,
    // item 5, which is 16 bits, dims them.
    const bool palette = Require<RPopupView>(*this, "PRDE").GetCurrentItem() <= kDeepestPaletteItem;
    Dim(*this, "ADPL", !palette);
    Dim(*this, "SYPL", !palette);
    Dim(*this, "DITH", !palette);
}

void TTevSettingsDlg::ApplyResampleRule() {
    // The threshold and its companions are used by either kind of enhancement, so they are dimmed
    // when both boxes are off.
    const bool working = IsOn(*this, "IDPI") || IsOn(*this, "ADDC");
    Dim(*this, "RMLP", !working);
    Dim(*this, "TRST", !working);
    Dim(*this, "TRSH", !working);
}

void TTevSettingsDlg::ShowPane(uint32_t radio) {
    const uint32_t radios[3] = {Code("EASB"), Code("ENHB"), Code("FILB")};
    const uint32_t panes[3] = {Code("EASV"), Code("ENHV"), Code("FILV")};
    // Each pass shows or hides one pane, so the pane of the previous radio disappears. Unlike
    // Require, a pane that is not in the tree is passed over without a failure.
    for (int i = 0; i < 3; ++i) {
        RView* pane = FindSubview(panes[i]);
        if (pane == nullptr) continue;
        pane->Show(radios[i] == radio, true);
        // The easy pane only explains; the others take the keyboard at their first field.
        if (radios[i] != radio || i == 0) continue;
        if (RView* target = FirstTargetOf(*pane)) target->MakeTarget();
    }
}

void* TTevSettingsDlg::DoEvent(int32_t number, RObject* source, void* data) {
    if (number == TPlugListView::kDoubleClickEvent) {
        // A double click in the filter list counts as OK, so RunTevSettingsDialog reads the
        // settings back.
        EndModal(kOkItem, true);
        return nullptr;
    }
    auto* view = dynamic_cast<RView*>(source);
    const uint32_t identifier = view != nullptr ? view->GetViewIdentifier() : 0;
    void* answer = RWindow::DoEvent(number, source, data);
    if (number == kRadioHitEvent &&
        (identifier == Code("EASB") || identifier == Code("ENHB") || identifier == Code("FILB"))) {
        ShowPane(identifier);
    } else if (identifier == Code("OPTI") && number == RButton::kHitEvent) {
        const bool formatChosen =
            Require<RPopupView>(*this, "FORM").GetCurrentItem() >= kFirstFormatItem;
        if (save_ != nullptr && formatChosen && save_->options != nullptr) {
            // The pointer is cleared together with the handle, since the save settings belong to
            // the job and outlive the dialog. This takes effect at once, without waiting for OK.
            DisposePlugInHandle(save_->options);
            save_->options = nullptr;
        }
    } else if (identifier == Code("IDPI") && number == kCheckBoxHitEvent) {
        Dim(*this, "PRDP", !IsOn(*this, "IDPI"));
        ApplyResampleRule();
    } else if (identifier == Code("ADDC") && number == kCheckBoxHitEvent) {
        ApplyResampleRule();
    } else if (identifier == Code("PRDE") && number == RPopupView::kHitEvent) {
        ApplyDepthRule();
    }
    return answer;
}

void RunTevSettingsDialog(TAAQueueItem& job) {
    TAAQueueBehavior* behavior = job.GetBehavior();
    // The writers are refreshed before the popup is filled. ReadBack later uses the popup's item
    // number as a position in that list, so it must not change in between.
    if (behavior != nullptr) behavior->RefreshWritingFormats();
    DialogTree tree;
    TTevSettingsDlg& dialog = *tree.window;
    dialog.SetSaveSettings(&job.GetSaveSettings());
    static const PointerList kNoWriters;
    FillFormats(dialog, behavior != nullptr ? behavior->GetWritingFormats() : kNoWriters,
                job.GetSaveSettings().formatItem);
    Require<TFilterListView>(dialog, "PLUG").SelectPlugIn(job.GetFilterSettings().plugIn);
    ShowSettings(dialog, job.GetEnhanceSettings());
    // ShowSettings merely sets values, so the dimming that DoEvent does after a hit has to be
    // brought in line with them here.
    dialog.ApplyDepthRule();
    Dim(dialog, "PRDP", job.GetEnhanceSettings().resample == 0);
    dialog.ApplyResampleRule();
    RRadio& radio = job.GetMode() == TAAQueueItem::kEnhance ? Require<RRadio>(dialog, "ENHB")
                    : job.GetMode() == TAAQueueItem::kFilter ? Require<RRadio>(dialog, "FILB")
                                                              : Require<RRadio>(dialog, "EASB");
    // A hit event is sent instead of just setting the radio's value, because the hit is what makes
    // the dialog's DoEvent show the matching pane.
    radio.DoEvent(kRadioHitEvent, &radio, nullptr);
    const uint32_t item = gRunner != nullptr ? gRunner(dialog) : dialog.RunModal();
    if (item == kOkItem) ReadBack(dialog, job);
}
