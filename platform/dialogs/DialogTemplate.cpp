/*
 * Loads a dialog or alert from the resource chain into a description and passes running, closing
 * and text changes to a native dialog. A load first makes the native dialog, then reads the bounds
 * and the item list's ID, then the items, their texts and their optional colours. Parameter texts
 * are put in during the load, so they must be set before it. The native dialog is created from
 * this object, and picture controls come back to it to have their items drawn.
 */
#include "platform/dialogs/DialogTemplate.h"

#include <algorithm>
#include <span>

#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/ValueRecords.h"
#include "platform/bitmaps/RWinOffscreenBitmap.h"
#include "platform/dialogs/RWinDialog.h"
#include "platform/ports/RGDPort.h"

namespace {

constexpr uint32_t kDialogType = FourCharCode("DLOG");
constexpr uint32_t kAlertType = FourCharCode("ALRT");
constexpr uint32_t kItemListType = FourCharCode("DITL");
constexpr uint32_t kItemColorsType = FourCharCode("ictb");
constexpr uint32_t kPictureType = FourCharCode("PICT");
constexpr uint32_t kColorIconType = FourCharCode("cicn");
constexpr uint32_t kIconType = FourCharCode("ICON");

std::unique_ptr<RResourceHandle> LoadResource(uint32_t type, int16_t id) {
    return std::unique_ptr<RResourceHandle>(GetResource(type, id));
}

// The span borrows the handle's bytes, so the handle must outlive it. A negative size counts as
// empty; cast directly, it would become a huge length.
std::span<const uint8_t> BytesOf(const RResourceHandle& handle) {
    return {handle.data, static_cast<size_t>(handle.size > 0 ? handle.size : 0)};
}

std::string PlatformText(const std::string& text) {
    RString255 selected;
    selected.AssignBytes(text.data(), static_cast<int32_t>(text.size()));
    SelectPlatformText(selected);
    return std::string(selected.GetBuffer(), static_cast<size_t>(selected.GetByteLength()));
}

bool HasResource(uint32_t type, int16_t id) {
    return LoadResource(type, id) != nullptr;
}

// 'PICT' for pictures; icons take their 'cicn' and fall back on their 'ICON'. 0 for none.
uint32_t PictureTypeOf(const DialogItemDescription& item) {
    if (item.kind == kPictureItem) return kPictureType;
    // A 'cicn' is looked for with any item that is not a picture, the 'ICON' only for icon items.
    // For pictures the 'PICT' is not checked here, so a missing one shows up on loading.
    if (HasResource(kColorIconType, item.resourceID)) return kColorIconType;
    if (item.kind == kIconItem && HasResource(kIconType, item.resourceID)) return kIconType;
    return 0;
}

std::string LastMissingClassName() {
    const RString63& name = GetLastMissingClassName();
    return std::string(name.GetBuffer(), static_cast<size_t>(name.GetByteLength()));
}

}  // namespace

DialogTemplate::DialogTemplate() = default;

DialogTemplate::~DialogTemplate() {
    // The native dialog was made from this object, so it goes while the description and the texts
    // still exist; member order alone would destroy the texts first.
    nativeDialog_.reset();
}

void DialogTemplate::NewNativeDialog() {
    // The old dialog is destroyed before the new one is made; the assignment alone would have both
    // alive for a moment.
    nativeDialog_.reset();
    nativeDialog_ = NewWinDialog(*this);
}

void DialogTemplate::LoadDialog(int16_t id) {
    NewNativeDialog();
    std::unique_ptr<RResourceHandle> dialog = LoadResource(kDialogType, id);
    if (dialog == nullptr) RaiseFailure(kFailNullObject);
    FailIfError(ReadDialogResource(BytesOf(*dialog), description_));
    ReadItems();
}

void DialogTemplate::LoadAlert(int16_t id) {
    // With -1 in place, the early returns below leave IsLoaded false even if an earlier load had
    // succeeded.
    description_.itemListID = -1;
    if (CatchFailure([&] { NewNativeDialog(); })) return;
    std::unique_ptr<RResourceHandle> alert = LoadResource(kAlertType, id);
    if (alert == nullptr) return;
    // Read into a copy, of which only the bounds and the item list's ID are taken over.
    DialogDescription read = description_;
    FailIfError(ReadAlertResource(BytesOf(*alert), read));
    description_.bounds = read.bounds;
    description_.itemListID = read.itemListID;
    ReadItems();
}

void DialogTemplate::ReadItems() {
    std::unique_ptr<RResourceHandle> list = LoadResource(kItemListType, description_.itemListID);
    if (list == nullptr) RaiseFailure(kFailNullObject);
    // The items are appended, so only those from this index on are new and still need their texts
    // filled in.
    const size_t first = description_.items.size();
    FailIfError(ReadItemList(BytesOf(*list), description_));
    const std::string missingClass = LastMissingClassName();
    for (size_t index = first; index < description_.items.size(); ++index) {
        std::string& text = description_.items[index].text;
        // The platform's text is selected before the markers are replaced, so the parameter texts
        // themselves do not go through that selection.
        text = SubstituteParameterTexts(PlatformText(text), texts_[0], texts_[1], texts_[2],
                                        missingClass);
    }
    // Colours are optional and share the item list's ID; a missing resource is no failure, a
    // damaged one is.
    if (std::unique_ptr<RResourceHandle> colors =
            LoadResource(kItemColorsType, description_.itemListID))
        FailIfError(ReadItemColors(BytesOf(*colors), description_));
}

void DialogTemplate::SetParameterTexts(std::string_view text0, std::string_view text1,
                                       std::string_view text2) {
    texts_[0] = text0;
    texts_[1] = text1;
    texts_[2] = text2;
}

int16_t DialogTemplate::RunModal() {
    if (!IsLoaded()) return 0;
    if (nativeDialog_ == nullptr) RaiseFailure(kFailNullObject);
    return nativeDialog_->Run();
}

void DialogTemplate::ShowModeless() {
    if (nativeDialog_ == nullptr) return;
    // WriteDialogTemplate picks the modeless style and hides push buttons while this is false; it
    // is set back so that a later RunModal gets a modal dialog.
    description_.modal = false;
    nativeDialog_->Run();
    description_.modal = true;
}

void DialogTemplate::Close() {
    if (nativeDialog_ != nullptr) nativeDialog_->Close();
}

void DialogTemplate::SetItemText(int16_t item, std::string_view text) {
    if (nativeDialog_ != nullptr) nativeDialog_->SetItemText(item, text);
}

void DialogTemplate::DrawPictureItem(RGDPort* port, int16_t item, const ShortRect& rect) const {
    // Searched by number, not by index, as the number is what the control carries as its ID.
    const auto found =
        std::find_if(description_.items.begin(), description_.items.end(),
                     [item](const DialogItemDescription& entry) { return entry.number == item; });
    if (found == description_.items.end()) return;
    // PaintPictureItem calls this between BeginPaint and EndPaint; a failure that got out would
    // skip EndPaint.
    CatchFailure([&] {
        const uint32_t type = PictureTypeOf(*found);
        if (type == 0) return;
        std::unique_ptr<ROffscreenBitmap> bitmap(FailIfNull(NewOffscreenBitmap()));
        ROffscreenBitmap::LoadImageResource(bitmap.get(), GetCurrentResourceFile(), type,
                                            found->resourceID);
        bitmap->SetTransparent(true);
        port->DrawBitmapAt(bitmap.get(), ShortPoint{rect.left, rect.top}, 0);
    });
}
