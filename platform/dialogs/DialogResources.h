#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/geometry/ShortRect.h"

// The classic dialog resources that native dialogs are made from, read into a description:
// 'DLOG' and 'ALRT' (bounds, title, the item list's ID), 'DITL' (the items) and 'ictb' (the
// items' colours). All numbers are big-endian. These resources also come from outside files,
// so every count, length and offset is checked against the resource's bytes: a reader that
// would pass the end answers kFailEndOfFile (-39) and leaves the description as it found it.

enum DialogItemKind : int16_t {
    kUserItem = 0,
    kHelpItem = 1,
    kPushButtonItem = 4,
    kCheckBoxItem = 5,
    kRadioButtonItem = 6,
    kControlItem = 7,
    kStaticTextItem = 8,
    kEditTextItem = 16,
    kIconItem = 32,
    kPictureItem = 64,
};

struct DialogItemDescription {
    int16_t number = 0;  // 1-based position in the list
    ShortRect rect;
    bool enabled = true;
    int16_t kind = kUserItem;  // a help item and unknown kinds become user items
    std::string text;          // push buttons, check boxes, radio buttons, texts
    int16_t resourceID = 0;    // controls, icons, pictures
    uint16_t textColor[3] = {0, 0, 0};
    uint16_t backColor[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    bool hasColors = false;
};

struct DialogDescription {
    ShortRect bounds;
    int16_t itemListID = -1;
    std::string title;  // 'DLOG' only
    bool modal = true;
    std::vector<DialogItemDescription> items;
};

// Replaces the markers "^0" to "^3" of an item text with the parameter texts, marker by
// marker in the order of their digits; each search goes on after the text it inserted,
// so a parameter text holding a later marker has that one replaced in its turn. The
// result is cut at 255 characters, as item texts hold no more.
std::string SubstituteParameterTexts(std::string text, const std::string& text0,
                                     const std::string& text1, const std::string& text2,
                                     const std::string& text3);

int16_t ReadDialogResource(std::span<const uint8_t> bytes, DialogDescription& dialog);
int16_t ReadAlertResource(std::span<const uint8_t> bytes, DialogDescription& dialog);
// Appends the items, numbered after those already there.
int16_t ReadItemList(std::span<const uint8_t> bytes, DialogDescription& dialog);
// One entry per item (more are not read; fewer is an end of data); entries of items other
// than texts and empty entries are skipped.
int16_t ReadItemColors(std::span<const uint8_t> bytes, DialogDescription& dialog);
