/*
 * Numbers the menu commands that buttons hold and keeps the menus' latest answer for each, in
 * parallel vectors that share the number as index.
 */
#include "framework/toolbars/ButtonCommands.h"

#include "foundation/menus/MenuSet.h"

uint32_t ButtonCommands::Hold(int16_t menuCommand) {
    const auto [place, added] =
        indices_.try_emplace(menuCommand, static_cast<uint32_t>(commands_.size()));
    // A number is never given up, even with no holders left, so holding the same command again
    // returns the same one.
    if (added) {
        commands_.push_back(menuCommand);
        holders_.push_back(0);
        answers_.push_back(Answer::kUnknown);
    }
    ++holders_[place->second];
    return place->second;
}

void ButtonCommands::LetGo(uint32_t index) {
    // A surplus call is ignored, which keeps the unsigned count from wrapping.
    if (holders_[index] == 0) return;
    // A command held again later is asked afresh.
    if (--holders_[index] == 0) answers_[index] = Answer::kUnknown;
}

void ButtonCommands::BeginUpdate() {
    updating_ = true;
    for (uint32_t index = 0; index < commands_.size(); ++index)
        if (holders_[index] > 0) Renew(index);
}

bool ButtonCommands::Ask(uint32_t index) const {
    return askMenus_(commands_[index]);
}

void ButtonCommands::Renew(uint32_t index) {
    const Answer answer = Ask(index) ? Answer::kEnabled : Answer::kDisabled;
    // An unknown answer differs from both real ones, so a first answer also counts a generation.
    if (answer != answers_[index]) ++generation_;
    answers_[index] = answer;
}

ButtonCommands& GetButtonCommands() {
    // Never deleted, so it can still be used while other statics are being destroyed.
    static ButtonCommands* commands = new ButtonCommands(IsCommandEnabled);
    return *commands;
}
