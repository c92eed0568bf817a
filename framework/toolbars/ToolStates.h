#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class ButtonCommands;

// The enabled and on states of a toolbar's tools, one bit per tool slot. The menu set-up
// runs over every toolbar each time the menus change, and most runs change nothing: as
// words, its pair saves, resets, updates and compares 64 tools at a time, buttons are
// asked about only when the menus' answers changed, and the toolbar touches a tool only
// where a bit changed. Beside the states it keeps what the set-up needs of each slot:
// whether the tool is always enabled, or is a button that follows a menu command.
class ToolStates {
public:
    explicit ToolStates(ButtonCommands& commands) : commands_(commands) {}
    ~ToolStates();
    ToolStates(const ToolStates&) = delete;
    ToolStates& operator=(const ToolStates&) = delete;

    // A new slot: enabled and off, a mode tool enabled only when told.
    uint32_t AddSlot();
    void Clear();
    uint32_t CountSlots() const { return static_cast<uint32_t>(buttonCommands_.size()); }

    bool IsEnabled(uint32_t slot) const { return (WordOf(slot).enabled & BitOf(slot)) != 0; }
    bool IsOn(uint32_t slot) const { return (WordOf(slot).on & BitOf(slot)) != 0; }
    void SetEnabled(uint32_t slot, bool enabled) { Assign(WordOf(slot).enabled, slot, enabled); }
    void SetOn(uint32_t slot, bool on) { Assign(WordOf(slot).on, slot, on); }
    // The tool's current menu command: -2 is always enabled, -1 waits to be told, any
    // other makes a button that follows that command.
    void SetMenuCommand(uint32_t slot, int16_t menuCommand);

    // Before the set-up: the states are kept to compare with, every tool is off, and only
    // the tools that are always enabled stay enabled.
    void SaveAndReset();
    // After it: every button is enabled exactly when the menus enable its command. True
    // when any state now differs from the saved one.
    bool FollowMenuCommands();
    // Calls visit(slot) for every slot whose enabled or on state differs from the saved one.
    template <typename Visit>
    void ForEachChanged(Visit visit) const {
        for (size_t w = 0; w < words_.size(); ++w) {
            const Word& word = words_[w];
            for (uint64_t changed = (word.enabled ^ word.enabledBefore) | (word.on ^ word.onBefore);
                 changed != 0; changed &= changed - 1)
                visit(static_cast<uint32_t>(w * kBitsPerWord) +
                      static_cast<uint32_t>(std::countr_zero(changed)));
        }
    }

private:
    static constexpr uint32_t kBitsPerWord = 64;
    struct Word {
        uint64_t enabled = 0;
        uint64_t on = 0;
        uint64_t enabledBefore = 0;
        uint64_t onBefore = 0;
        uint64_t alwaysEnabled = 0;
        uint64_t buttons = 0;
        // The buttons the menus enabled when last asked.
        uint64_t buttonsEnabled = 0;
    };

    static uint64_t BitOf(uint32_t slot) { return uint64_t{1} << (slot % kBitsPerWord); }
    static void Assign(uint64_t& bits, uint32_t slot, bool set) {
        bits = set ? bits | BitOf(slot) : bits & ~BitOf(slot);
    }
    Word& WordOf(uint32_t slot) { return words_[slot / kBitsPerWord]; }
    const Word& WordOf(uint32_t slot) const { return words_[slot / kBitsPerWord]; }
    bool IsButton(uint32_t slot) const { return (WordOf(slot).buttons & BitOf(slot)) != 0; }
    void AskAboutButtons();

    ButtonCommands& commands_;
    std::vector<Word> words_;
    // By slot, the number of the menu command a button holds.
    std::vector<uint32_t> buttonCommands_;
    // The generation of the menus' answers that buttonsEnabled comes from; none once the
    // buttons or their commands changed.
    bool answersKnown_ = false;
    uint32_t answersGeneration_ = 0;
};
