#pragma once
#include <cstdint>
#include <string>
#include <vector>

class RString;

// One visited step: the entry of the choice made (its two results), the field values and
// texts of its data page, and the choice (from 1).
class WizardPage {
public:
    WizardPage(int16_t resultA, int16_t resultB, std::vector<int32_t> values,
               std::vector<std::string> texts, int16_t choice);

    int16_t GetResultA() const { return resultA_; }
    int16_t GetResultB() const { return resultB_; }
    int16_t GetChoice() const { return choice_; }
    int32_t CountValues() const { return static_cast<int32_t>(values_.size()); }
    int32_t CountTexts() const { return static_cast<int32_t>(texts_.size()); }
    // The n-th (from 1) field value; 0 out of range.
    int32_t GetChoiceValue(int32_t n) const;
    // The n-th (from 1) field text; empty out of range.
    void GetChoiceText(int32_t n, RString* text) const;

private:
    int16_t resultA_;
    int16_t resultB_;
    std::vector<int32_t> values_;
    std::vector<std::string> texts_;
    int16_t choice_;
};

// The visited steps of a run. Entries beyond the depth stay, so that moving forward again
// after going back finds the choices made before.
class WizardHistory {
public:
    // The visited steps (entries beyond the depth do not count).
    int16_t GetDepth() const { return depth_; }
    // The n-th (from 1) visited step; null beyond the depth.
    const WizardPage* GetStep(int32_t n) const;

    // A new entry at the next depth, replacing what was there; answers the choice of the
    // entry after it when one was kept, else 1. -1 past a depth of 32767.
    int16_t Push(int16_t resultA, int16_t resultB, const std::vector<int32_t>& values,
                 const std::vector<std::string>& texts, int16_t choice);
    // The choice of the entry at the depth, which goes one back; 1 at depth 0.
    int16_t Pop();

private:
    std::vector<WizardPage> entries_;
    int16_t depth_ = 0;
};
