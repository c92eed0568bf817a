#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

// The menu commands that toolbar buttons follow, each numbered once, and the menus'
// answers for them during the update after a menu set-up. The update changes no menu and
// most set-ups leave every answer as it was, so the update begins by asking the menus
// about every command some button holds, once, and counts a new generation only when an
// answer changed: a toolbar whose buttons were set from the answers of this generation
// keeps them. Outside the update every question goes to the menus. Program thread only.
class ButtonCommands {
public:
    using AskMenus = bool (*)(int32_t menuCommand);
    explicit ButtonCommands(AskMenus askMenus) : askMenus_(askMenus) {}

    // The command's number, given when it is first seen; a button holding it is counted
    // until it lets go.
    uint32_t Hold(int16_t menuCommand);
    void LetGo(uint32_t index);
    int16_t CommandAt(uint32_t index) const { return commands_[index]; }

    bool IsUpdating() const { return updating_; }
    uint32_t GetGeneration() const { return generation_; }
    // Whether the menus enable the command of that number.
    bool IsEnabled(uint32_t index) {
        if (!updating_) return Ask(index);
        Answer& answer = answers_[index];
        // A command first held during the update.
        if (answer == Answer::kUnknown) Renew(index);
        return answer == Answer::kEnabled;
    }
    void BeginUpdate();
    void EndUpdate() { updating_ = false; }

private:
    // Not a character type, so that storing one leaves the compiler free to keep pointers
    // in registers.
    enum class Answer : uint8_t { kUnknown, kEnabled, kDisabled };

    bool Ask(uint32_t index) const;
    // Asks again; a changed answer starts a new generation.
    void Renew(uint32_t index);

    AskMenus askMenus_;
    std::vector<int16_t> commands_;
    std::vector<uint32_t> holders_;
    std::vector<Answer> answers_;
    std::unordered_map<int16_t, uint32_t> indices_;
    uint32_t generation_ = 0;
    bool updating_ = false;
};

// The program's, asking the menu set.
ButtonCommands& GetButtonCommands();
