#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/geometry/ShortRect.h"

class RIconCache;
class RResourceFile;
struct WizardState;
struct WizardStep;

// The two kinds of wizard page, each shown in the wizard's window until the user leaves
// it. Both answer 1 (cancelled), 2 (forward) or 3 (back).

// What a data page hands to the history: one value per number field, one text per edit
// field, in field order.
struct PageAnswers {
    std::vector<int32_t> values;
    std::vector<std::string> texts;
};

// choice comes in as the cell to select (from 1) and goes out as the cell picked.
int32_t RunChoicePage(WizardState& state, bool last, const WizardStep& step, int16_t& choice);
int32_t RunDataPage(WizardState& state, bool last, const WizardStep& step, PageAnswers& answers);

// The size of a 'PICT' of the file; -1 for a picture with no area.
ShortPoint GetPictureSize(RResourceFile* file, int16_t pictureID);
// An icon cache drawing up to count pictures of the size, pictures before icons.
RIconCache* NewPictureCache(ShortPoint size, int16_t count);
// The key of a 'PICT' of the file in such a cache.
int32_t PictureKey(RResourceFile* file, int16_t pictureID);
