#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "winsys/api/WinDialogs.h"

// Internal to winsys: a dialog template read into its parts, texts in Windows-1252.

// A menu, class or title array: an ordinal, or a text (empty when the array is empty).
struct TemplateName {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::string text;
};

struct ParsedDialogItem {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    std::string className;  // standard ordinals name their class
    TemplateName title;
    const BYTE* creationData = nullptr;  // from its size word; null without data
};

struct ParsedDialog {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName className;
    std::string title;
    WORD pointSize = 0;
    std::string typeface;
    std::vector<ParsedDialogItem> items;
};

// Reads a template of `size` bytes; nothing when any part lies outside them. Items begin
// on 4-byte boundaries counted from the template's start.
std::optional<ParsedDialog> ReadDialogTemplate(const BYTE* bytes, size_t size);

// The class that a standard ordinal names (0x80 "BUTTON" to 0x85 "COMBOBOX"); empty for
// any other.
std::string StandardClassName(WORD ordinal);

// The Windows-1252 byte of a UTF-16 unit; '?' for those the code page lacks.
char ByteFromUtf16(char16_t unit);

// An empty dialog template in memory: a frame (a pop-up with a caption) or a plain child.
std::vector<BYTE> EmptyDialogTemplate(DWORD style, short cx, short cy, const char* title);
