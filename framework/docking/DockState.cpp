/*
 * Saves the docking arrangement as tagged text and restores it. WriteTo puts a name and a state
 * block for each window in list order; on reading, DockBlock finds the window by name, fills a
 * DockedWindowState from its present values, lets the block override them and applies the result
 * at once. Showing is held back: ApplyState only marks the windows, and ReadFrom shows or hides
 * them after the whole block is read.
 */
#include <cstring>

#include "foundation/failure/Failure.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/text/RStreamable.h"
#include "foundation/text/TaggedText.h"
#include "framework/docking/DockManager.h"
#include "framework/docking/RDockableWindow.h"

namespace {

// These tags are the saved format: changing one makes the reader miss that field in states already
// written.
constexpr uint32_t kDockTag = FourCharCode("dock");
constexpr uint32_t kWindowTag = FourCharCode("dwin");
constexpr uint32_t kNameTag = FourCharCode("name");
constexpr uint32_t kShownTag = FourCharCode("shwn");
constexpr uint32_t kSideTag = FourCharCode("dsts");
constexpr uint32_t kLastSideTag = FourCharCode("lsts");
constexpr uint32_t kUndockedTag = FourCharCode("ubnd");
constexpr uint32_t kDockedTag = FourCharCode("dbnd");
constexpr uint32_t kNormalTag = FourCharCode("nbnd");

// The order top, left, bottom, right has to match GetRect.
void PutRect(RStream& stream, uint32_t tag, const LongRect& rect) {
    const int32_t values[4] = {rect.top, rect.left, rect.bottom, rect.right};
    TaggedText::PutTokenLongList(stream, tag, 4, values);
}

LongRect GetRect(RStream& stream) {
    int32_t values[4] = {};
    TaggedText::GetLongList(stream, 4, values);
    return {values[0], values[1], values[2], values[3]};
}

// A side read from a file: anything but the four sides floats.
int16_t SideFromFile(int32_t value, int16_t otherwise) {
    // Relies on the four sides being numbered 1 to 4 without a gap. The passing value -1 and a
    // number such as 7 both give the fallback.
    return value >= kDockLeft && value <= kDockBottom ? static_cast<int16_t>(value) : otherwise;
}

// One window's 'dwin' block.
class DockedWindowState : public RStreamable {
public:
    void ReadTag(uint32_t tag, RStream& stream) override {
        switch (tag) {
            case kShownTag:
                shown = TaggedText::GetBoolean(stream);
                break;
            case kSideTag:
                side = SideFromFile(TaggedText::GetLong(stream), kDockFloating);
                break;
            case kLastSideTag:
                lastSide = SideFromFile(TaggedText::GetLong(stream), kDockTop);
                break;
            case kUndockedTag:
                undocked = GetRect(stream);
                break;
            case kDockedTag:
                docked = GetRect(stream);
                break;
            case kNormalTag:
                normal = GetRect(stream);
                break;
            default:
                // Tags that are not fields of this block are left to the base class.
                RStreamable::ReadTag(tag, stream);
        }
    }

    // The values for a block that lacks these two fields: shown and floating. They do not come
    // from the window, unlike the rest.
    bool shown = true;
    int16_t side = kDockFloating;
    // This and the three rectangles have no useful default; DockBlock copies them from the window
    // before reading, so a field absent from the block keeps the window's present value.
    int16_t lastSide;
    LongRect undocked;
    LongRect docked;
    LongRect normal;
};

void ApplyState(RDockableWindow* window, const DockedWindowState& state) {
    window->SetUndockedBounds(state.undocked);
    window->SetDockedBounds(state.docked);
    window->SetNormalBounds(state.normal);
    window->SetLastDockSide(state.lastSide);
    // Hidden before docking, so that the layout run by DockWindowAt no longer counts it as shown.
    // A window to be shown is only marked, and ReadFrom shows it at the end.
    if (!state.shown && window->IsShown()) window->Show(false, true);
    DockWindowAt(window, state.side, true);
    if (state.shown) window->SetShownOnRestore(true);
}

// The 'dock' block: a name picks the window whose 'dwin' block follows.
class DockBlock : public RStreamable {
public:
    explicit DockBlock(DockManager& manager) : manager_(manager) {}

    void ReadTag(uint32_t tag, RStream& stream) override {
        // Every tag uses up the remembered name, so it counts only for the tag directly after it.
        // A state block without a name before it, or after a name no window has, goes to the base
        // class and changes no window.
        RDockableWindow* named = named_;
        named_ = nullptr;
        if (tag == kNameTag) {
            RString255 name;
            TaggedText::GetStringInto(stream, name);
            named_ = FindNamed(name);
            return;
        }
        if (tag != kWindowTag || named == nullptr) return RStreamable::ReadTag(tag, stream);
        DockedWindowState state;
        state.lastSide = named->GetLastDockSide();
        state.undocked = named->GetUndockedBounds();
        state.docked = named->GetDockedBounds();
        state.normal = named->GetNormalBounds();
        state.ReadFrom(stream);
        ApplyState(named, state);
        // Moves the window to the end. With A, B, C in the list and C, A in the block, the order
        // becomes B, C, A: saved windows in saved order, behind those not named.
        manager_.AddWindow(named);
    }

private:
    RDockableWindow* FindNamed(const RString& name) {
        for (int32_t i = 1; i <= manager_.GetWindows().Count(); ++i) {
            RString63 own;
            manager_.WindowAt(i)->GetDockName(&own);
            // Names match byte for byte, case included. Comparing the lengths first keeps memcmp
            // within both buffers; of two windows with the same name the first in the list is
            // taken.
            if (own.GetByteLength() == name.GetByteLength() &&
                std::memcmp(own.GetBuffer(), name.GetBuffer(),
                            static_cast<size_t>(name.GetByteLength())) == 0)
                return manager_.WindowAt(i);
        }
        return nullptr;
    }

    DockManager& manager_;
    RDockableWindow* named_ = nullptr;
};

}  // namespace

void DockManager::WriteTo(RStream& stream) {
    TaggedText::PutTokenAndBegin(stream, kDockTag, false);
    for (int32_t i = 1; i <= windows_.Count(); ++i) {
        RDockableWindow* window = WindowAt(i);
        RString63 name;
        window->GetDockName(&name);
        // The name goes out directly before its state block, because the reader has no other way
        // to tell whose block it is.
        TaggedText::PutTokenString(stream, kNameTag, name);
        TaggedText::PutTokenAndBegin(stream, kWindowTag, false);
        TaggedText::PutTokenBoolean(stream, kShownTag, window->IsShown());
        TaggedText::PutTokenLong(stream, kSideTag, window->GetDockSide());
        TaggedText::PutTokenLong(stream, kLastSideTag, window->GetLastDockSide());
        PutRect(stream, kUndockedTag, window->GetUndockedBounds());
        PutRect(stream, kDockedTag, window->GetDockedBounds());
        PutRect(stream, kNormalTag, window->GetNormalBounds());
        TaggedText::PutEnd(stream);
    }
    TaggedText::PutEnd(stream);
}

void DockManager::ReadFrom(RStream& stream) {
    // Clears marks left from an earlier read; a window the block does not name stays unmarked and
    // is hidden below.
    for (int32_t i = 1; i <= windows_.Count(); ++i) WindowAt(i)->SetShownOnRestore(false);
    DockBlock block(*this);
    block.ReadFrom(stream);
    for (int32_t i = 1; i <= windows_.Count(); ++i) {
        RDockableWindow* window = WindowAt(i);
        window->Show(window->IsShownOnRestore(), true);
    }
    // The layouts run while reading could not count windows that were still hidden, so the final
    // places are computed once more here.
    Relayout();
}
