/*
 * Keeps the answered pages as a stack in which popped entries stay stored, so moving forward again
 * can offer the choice made earlier. depth_ tells how many entries count: GetStep sees only those,
 * while Push and Pop move it and return the choice to preselect.
 */
#include "framework/wizards/WizardHistory.h"

#include <cstdint>
#include <utility>

#include "foundation/failure/Failure.h"
#include "foundation/strings/RString.h"

WizardPage::WizardPage(int16_t resultA, int16_t resultB, std::vector<int32_t> values,
                       std::vector<std::string> texts, int16_t choice)
    : resultA_(resultA),
      resultB_(resultB),
      values_(std::move(values)),
      texts_(std::move(texts)),
      choice_(choice) {}

int32_t WizardPage::GetChoiceValue(int32_t n) const {
    if (n < 1 || n > CountValues()) return 0;
    return values_[static_cast<size_t>(n - 1)];
}

void WizardPage::GetChoiceText(int32_t n, RString* text) const {
    if (n < 1 || n > CountTexts()) {
        // An out-of-range number empties the text, so the caller's old content does not remain.
        text->AssignBytes("", 0);
        return;
    }
    const std::string& stored = texts_[static_cast<size_t>(n - 1)];
    text->AssignBytes(stored.data(), static_cast<int32_t>(stored.size()));
}

const WizardPage* WizardHistory::GetStep(int32_t n) const {
    if (n < 1 || n > depth_) return nullptr;
    return &entries_[static_cast<size_t>(n - 1)];
}

int16_t WizardHistory::Push(int16_t resultA, int16_t resultB, const std::vector<int32_t>& values,
                            const std::vector<std::string>& texts, int16_t choice) {
    // The depth is 16-bit: a history that deep is refused rather than wrapped.
    if (depth_ == INT16_MAX) {
        RaiseFailure(kFailGeneral, 0);
        return 1;
    }
    const auto at = static_cast<size_t>(depth_);
    WizardPage entry(resultA, resultB, values, texts, choice);
    // A popped entry at this depth is overwritten, while those above it are kept.
    if (at < entries_.size())
        entries_[at] = std::move(entry);
    else
        entries_.push_back(std::move(entry));
    ++depth_;
    // After three pushes and two pops, the next push replaces the second entry and returns the
    // third one's choice; with nothing stored above, it returns 1.
    return at + 1 < entries_.size() ? entries_[at + 1].GetChoice() : int16_t{1};
}

int16_t WizardHistory::Pop() {
    if (depth_ == 0) return 1;
    const int16_t choice = entries_[static_cast<size_t>(depth_ - 1)].GetChoice();
    --depth_;
    return choice;
}
