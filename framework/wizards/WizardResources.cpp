/*
 * Turns the wizard's resources into the records its steps and pages run from. The readers open
 * their resource through OpenResource and take the fields strictly in stored order, a list being a
 * count followed by its entries. A missing resource is no failure here: the readers answer false,
 * and the caller decides what that means.
 */
#include "framework/wizards/WizardResources.h"

#include <algorithm>
#include <memory>

#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/resources/ResourceStrings.h"
#include "platform/icons/RIconCache.h"

namespace {

// Null stands both for no file and for a resource that neither the file nor its chain holds.
std::unique_ptr<RResourceStream> OpenResource(RResourceFile* file, uint32_t type, int16_t id) {
    if (file == nullptr) return nullptr;
    RResourceHandle* handle = file->GetResourceInChain(type, id);
    if (handle == nullptr) return nullptr;
    return std::unique_ptr<RResourceStream>(NewResourceStream(handle));
}

// A counted text with its platform variant, cut to the field's capacity.
void ReadText(RReadStream& stream, RString& field) {
    // The whole string is read before it is cut, so the stream stands at the next field even when
    // this one is too short for the text. The cut comes after the platform variant is selected, so
    // that it measures the text that is kept.
    RString255 text;
    stream.ReadCountedString(text);
    SelectPlatformText(text);
    field.AssignBytes(text.GetBuffer(), std::min(text.GetByteLength(), field.GetCapacity()));
}

// Counts below 0 count as none.
int32_t ReadCount(RReadStream& stream) {
    return std::max<int32_t>(stream.ReadBigEndianShort(), 0);
}

// The reads raise -39 when the data ends first; without a frame to catch it they answer
// 0, and a record that is too short must not keep looping then.
bool Exhausted(const RReadStream& stream) {
    return stream.Remaining() <= 0;
}

void ReadStep(RReadStream& stream, WizardStep* step) {
    step->pageID = stream.ReadBigEndianShort();
    const int32_t count = ReadCount(stream);
    // Data that stops exactly between two entries ends the list there without a failure; data that
    // stops inside an entry runs into the raise.
    for (int32_t n = 0; n < count && !Exhausted(stream); ++n) {
        WizardEntry entry;
        entry.resultA = stream.ReadBigEndianShort();
        entry.resultB = stream.ReadBigEndianShort();
        entry.subSequence = stream.ReadBigEndianShort();
        step->entries.push_back(entry);
    }
}

// An item stores all of these fields whatever its kind, so its layout does not depend on the kind,
// which is passed on unchecked.
void ReadDataItem(RReadStream& stream, DataItem* item) {
    item->kind = stream.ReadFourCharCode();
    ReadText(stream, item->label);
    ReadText(stream, item->text);
    ReadText(stream, item->suffix);
    item->value = stream.ReadBigEndianLong();
    item->minimum = stream.ReadBigEndianLong();
    item->maximum = stream.ReadBigEndianLong();
}

}  // namespace

WizardEntry WizardStep::EntryFor(int32_t choice) const {
    if (choice < 1 || choice > static_cast<int32_t>(entries.size())) return {};
    return entries[static_cast<size_t>(choice - 1)];
}

ChoicePage::~ChoicePage() {
    // Still null when no icon was asked for, which delete accepts. Copying is deleted, so the
    // cache has one owner.
    delete iconCache;
}

bool HasWizardResource(RResourceFile* file, uint32_t type, int16_t id) {
    return OpenResource(file, type, id) != nullptr;
}

bool ReadStepList(RResourceFile* file, int16_t id, WizardStepList* list) {
    std::unique_ptr<RResourceStream> stream = OpenResource(file, kStepListType, id);
    if (!stream) return false;
    // Read into a local and moved over at the end, so a failure on the way leaves the caller's
    // list as it was and a success replaces it whole.
    WizardStepList read;
    const int32_t count = ReadCount(*stream);
    for (int32_t n = 0; n < count && !Exhausted(*stream); ++n) {
        read.steps.emplace_back();
        ReadStep(*stream, &read.steps.back());
    }
    *list = std::move(read);
    return true;
}

// Fills the caller's record directly and appends to its choices, so it expects a freshly made
// page. Pictures are not loaded here; only their IDs are kept, along with the file.
bool ReadChoicePage(RResourceFile* file, int16_t id, ChoicePage* page) {
    std::unique_ptr<RResourceStream> stream = OpenResource(file, kChoicePageType, id);
    if (!stream) return false;
    ReadText(*stream, page->title);
    ReadText(*stream, page->explanation);
    ReadText(*stream, page->question);
    page->cellTemplateID = stream->ReadBigEndianShort();
    const int32_t count = ReadCount(*stream);
    for (int32_t n = 0; n < count && !Exhausted(*stream); ++n) {
        page->choices.emplace_back();
        WizardChoice& choice = page->choices.back();
        ReadText(*stream, choice.name);
        choice.pictureID = stream->ReadBigEndianShort();
        ReadText(*stream, choice.description);
    }
    page->file = file;
    return true;
}

// As with ReadChoicePage, the items are appended, so the page should come in empty.
bool ReadDataPage(RResourceFile* file, int16_t id, DataPage* page) {
    std::unique_ptr<RResourceStream> stream = OpenResource(file, kDataPageType, id);
    if (!stream) return false;
    ReadText(*stream, page->title);
    ReadText(*stream, page->explanation);
    ReadText(*stream, page->question);
    const int32_t count = ReadCount(*stream);
    for (int32_t n = 0; n < count && !Exhausted(*stream); ++n) {
        page->items.emplace_back();
        ReadDataItem(*stream, &page->items.back());
    }
    return true;
}

RResourceStream* OpenMoreInfo(RResourceFile* file, int16_t id) {
    // The caller takes over the stream and has to delete it.
    return OpenResource(file, kMoreInfoType, id).release();
}
