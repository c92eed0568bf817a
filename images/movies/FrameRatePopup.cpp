/*
 * Fills a pop-up from a resource and maps between its items and frame rates. RebuildItems reads
 * text and rate pairs in step, so the rate of item n is rates_[n - 1]; the two lookups rely on
 * that.
 */
#include "images/movies/FrameRatePopup.h"

#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceHandle.h"
#include "foundation/strings/FixedStrings.h"

namespace {

// Reads the resource's fields in order; running past its end raises -1.
class FieldReader {
public:
    // A handle without data counts as empty, so the first read raises.
    explicit FieldReader(const RResourceHandle& handle)
        : data_(handle.data), size_(handle.data != nullptr ? handle.size : 0) {}

    uint32_t Read(int32_t bytes) {
        Require(bytes);
        uint32_t value = 0;
        // The first byte ends up highest: 0x00 0x18 reads as 24.
        for (int32_t i = 0; i < bytes; ++i) value = value << 8 | data_[offset_++];
        return value;
    }
    void ReadText(RString& text) {
        const auto length = static_cast<int32_t>(Read(1));
        Require(length);
        text.AssignBytes(data_ + offset_, length);
        offset_ += length;
    }

private:
    void Require(int32_t bytes) const {
        // Comparing with what remains avoids adding to the offset, which could overflow.
        if (bytes > size_ - offset_) RaiseFailure(kFailGeneral, 0);
    }

    const uint8_t* data_;
    int32_t size_;
    int32_t offset_ = 0;
};

}  // namespace

void TFrameRatePopup::FinishCreate(RDocument* document) {
    RebuildItems();
    RPopupView::FinishCreate(document);
}

void TFrameRatePopup::RebuildItems() {
    const int16_t kept = GetCurrentItem();
    // Fetched before the old items go, so a missing resource leaves the menu untouched.
    std::unique_ptr<RResourceHandle> handle(FailIfNull(GetResource(kFrameRatesType, GetMenuID())));
    RemoveAllItems(false);
    rates_.clear();
    FieldReader reader(*handle);
    const auto count = static_cast<int32_t>(reader.Read(2));
    for (int32_t i = 0; i < count; ++i) {
        RString255 text;
        reader.ReadText(text);
        // Keeps the low 16 bits of the stored rate.
        rates_.push_back(static_cast<int16_t>(reader.Read(4)));
        AppendItem(text, false);
    }
    SetShortValue(kept, false);
    RebuildNativeMenu();
}

int16_t TFrameRatePopup::GetFramesPerSecond() {
    const int16_t item = GetCurrentItem();
    // Items count from 1.
    if (item < 1 || item > static_cast<int32_t>(rates_.size())) return 0;
    return rates_[static_cast<size_t>(item - 1)];
}

void TFrameRatePopup::SelectFramesPerSecond(int16_t framesPerSecond, bool redraw) {
    int16_t chosen = 1;
    for (size_t i = 0; i < rates_.size(); ++i) {
        const auto item = static_cast<int16_t>(i + 1);
        if (rates_[i] == framesPerSecond) {
            chosen = item;
            break;
        }
        // Goes by list order, which suits ascending rates. With 10, 15, 24 and 30, asking for 20
        // picks item 2 (15), and asking for 5 stays at item 1.
        if (rates_[i] < framesPerSecond) chosen = item;
    }
    SetShortValue(chosen, redraw);
}
