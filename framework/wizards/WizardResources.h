#pragma once
#include <cstdint>
#include <vector>

#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/ValueRecords.h"

class RIconCache;
class RResourceFile;
class RResourceStream;

// The resources that describe a wizard, all big-endian, read from the wizard's file and
// the files chained behind it. Texts are counted strings with their platform variant
// selected and translated; a text longer than its field is cut to the field. A record
// that ends before what it announces raises -39: nothing is read past a resource's data.
inline constexpr uint32_t kStepListType = FourCharCode("MWPG");
inline constexpr uint32_t kChoicePageType = FourCharCode("CHOI");
inline constexpr uint32_t kDataPageType = FourCharCode("MWDG");
inline constexpr uint32_t kMoreInfoType = FourCharCode("MORE");

// What one choice of a step (entry n for choice n; data pages use entry 1) hands to the
// history, and the step list it opens (0 none).
struct WizardEntry {
    int16_t resultA = 0;
    int16_t resultB = 0;
    int16_t subSequence = 0;
};

// Page ID 0 skips the step.
struct WizardStep {
    int16_t pageID = 0;
    std::vector<WizardEntry> entries;

    // The entry of a 1-based choice; an all-zero entry (no sub-sequence) when the step has
    // none of that number.
    WizardEntry EntryFor(int32_t choice) const;
};

struct WizardStepList {
    std::vector<WizardStep> steps;
};

struct WizardChoice {
    RString63 name;
    int16_t pictureID = 0;
    RString255 description;
    // 0 until the grid first needs the picture.
    int32_t iconKey = 0;
};

// A page of pictures to choose from. Its icon cache is made when the first icon is asked
// for and freed with the page.
struct ChoicePage {
    ChoicePage() = default;
    ChoicePage(const ChoicePage&) = delete;
    ChoicePage& operator=(const ChoicePage&) = delete;
    ~ChoicePage();

    int16_t cellTemplateID = 0;
    RString63 title;
    RString255 explanation;
    RString255 question;
    std::vector<WizardChoice> choices;
    RResourceFile* file = nullptr;
    RIconCache* iconCache = nullptr;
};

// The five field kinds of data pages.
inline constexpr uint32_t kEditField = FourCharCode("edit");
inline constexpr uint32_t kFixedField = FourCharCode("fixe");
inline constexpr uint32_t kNumberField = FourCharCode("nmbr");
inline constexpr uint32_t kPictureField = FourCharCode("pict");
inline constexpr uint32_t kUnitField = FourCharCode("unit");

struct DataItem {
    uint32_t kind = 0;
    RString63 label;
    RString63 text;
    RString31 suffix;
    int32_t value = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
};

// A column of labelled fields.
struct DataPage {
    RString63 title;
    RString255 explanation;
    RString63 question;
    std::vector<DataItem> items;
};

// Whether the file or its chain holds the resource.
bool HasWizardResource(RResourceFile* file, uint32_t type, int16_t id);
// Each answers false (and leaves the record as it was) when the resource is missing.
bool ReadStepList(RResourceFile* file, int16_t id, WizardStepList* list);
bool ReadChoicePage(RResourceFile* file, int16_t id, ChoicePage* page);
bool ReadDataPage(RResourceFile* file, int16_t id, DataPage* page);
// The stream over a page's more-information text; null when the page has none.
RResourceStream* OpenMoreInfo(RResourceFile* file, int16_t id);
