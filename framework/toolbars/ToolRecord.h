#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/geometry/ShortRect.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/toolbars/ToolStates.h"

// Menu commands -1 and -2 mark a mode tool (-2: always enabled, -1: enabled only when
// told); any other menu command makes the tool a command button that sends it.
inline constexpr int16_t kModeToolWhenEnabled = -1;
inline constexpr int16_t kModeToolAlways = -2;

inline bool IsModeMenuCommand(int16_t menuCommand) {
    return menuCommand == kModeToolWhenEnabled || menuCommand == kModeToolAlways;
}

// One command of a tool.
struct ToolVariant {
    int16_t command = 0;
    int16_t key = 0;
    RString31 title;
    int16_t menuCommand = kModeToolWhenEnabled;
    int32_t icon = 0;
    bool enabled = true;
};

// A cell of a toolbar. A tool with one command keeps it in data; a tool that receives a
// second command keeps all of them as variants and data holds a copy of the current one,
// so the current variant's title, key and icon are read from data. Its enabled and on
// states live in its toolbar's state words, in the tool's slot; change data only through
// the methods, which tell the states what the current command is.
struct ToolRecord {
    ToolRecord(ToolStates* states, uint32_t slot) : states_(states), slot_(slot) {}

    ShortRect frame;
    std::unique_ptr<std::vector<ToolVariant>> variants;
    ToolVariant data;

    bool IsEnabled() const { return states_->IsEnabled(slot_); }
    bool IsOn() const { return states_->IsOn(slot_); }
    void SetEnabled(bool enabled) { states_->SetEnabled(slot_, enabled); }
    void SetOn(bool on) { states_->SetOn(slot_, on); }
    uint32_t GetSlot() const { return slot_; }

    bool IsEmpty() const { return data.command == 0 && variants == nullptr; }
    bool HasVariants() const { return variants != nullptr; }
    bool IsCommandButton() const { return !IsModeMenuCommand(data.menuCommand); }
    // Without anyKind only mode commands count.
    bool HoldsCommand(int16_t command, bool anyKind) const;
    int32_t GetIcon() const { return data.icon; }
    const RString31& GetTitle() const { return data.title; }
    int16_t GetKey() const { return data.key; }
    // An empty tool takes the command; any later one makes the tool a tool with variants.
    void AddCommand(const ToolVariant& variant);
    // Makes the variant of that command current; false when the tool has none.
    bool SwitchToVariant(int16_t command);
    // The variant after the current one, the first after the last.
    void NextVariant();
    void SetVariantEnabled(int16_t command, bool enabled);
    int16_t CountCommands() const;
    const ToolVariant* FindVariant(int16_t command) const;

private:
    // The variant becomes the tool's current command with its enabled state.
    void MakeCurrent(const ToolVariant& variant);

    ToolStates* states_;
    uint32_t slot_;
};

// A row or column of tools laid out side by side.
using ToolGroup = std::vector<ToolRecord>;
