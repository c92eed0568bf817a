/*
 * Moves a toolbar cell between its commands while the current copy, the variant list and the
 * toolbar's state bits stay in step. The first command goes into data alone; the second creates
 * the list, whose first element is a copy of data. Switching copies a list element back into data,
 * then passes its menu command and enabled flag to the tool's slot.
 */
#include "framework/toolbars/ToolRecord.h"

bool ToolRecord::HoldsCommand(int16_t command, bool anyKind) const {
    // An empty tool has command 0 in data, so without this test a search for 0 would match it.
    if (command == 0) return false;
    if (variants == nullptr) {
        return data.command == command && (anyKind || IsModeMenuCommand(data.menuCommand));
    }
    for (const ToolVariant& variant : *variants) {
        if (variant.command == command && (anyKind || IsModeMenuCommand(variant.menuCommand)))
            return true;
    }
    return false;
}

void ToolRecord::AddCommand(const ToolVariant& variant) {
    if (IsEmpty()) {
        data = variant;
        states_->SetMenuCommand(slot_, data.menuCommand);
        return;
    }
    if (variants == nullptr) {
        variants = std::make_unique<std::vector<ToolVariant>>();
        variants->push_back(data);
    }
    variants->push_back(variant);
}

const ToolVariant* ToolRecord::FindVariant(int16_t command) const {
    if (variants == nullptr) return data.command == command ? &data : nullptr;
    for (const ToolVariant& variant : *variants) {
        if (variant.command == command) return &variant;
    }
    return nullptr;
}

bool ToolRecord::SwitchToVariant(int16_t command) {
    const ToolVariant* variant = FindVariant(command);
    if (variant == nullptr) return false;
    // Without a variant list the match is data itself, which is already current, so the slot's
    // states are left alone.
    if (variant != &data) MakeCurrent(*variant);
    return true;
}

void ToolRecord::MakeCurrent(const ToolVariant& variant) {
    data = variant;
    states_->SetMenuCommand(slot_, data.menuCommand);
    SetEnabled(data.enabled);
}

void ToolRecord::NextVariant() {
    if (variants == nullptr || variants->empty()) return;
    size_t next = 0;
    for (size_t i = 0; i < variants->size(); ++i) {
        // With three variants and the last one current, (2 + 1) % 3 wraps to 0.
        if ((*variants)[i].command == data.command) next = (i + 1) % variants->size();
    }
    MakeCurrent((*variants)[next]);
}

void ToolRecord::SetVariantEnabled(int16_t command, bool enable) {
    if (variants == nullptr) return;
    for (ToolVariant& variant : *variants) {
        if (variant.command == command && IsModeMenuCommand(variant.menuCommand)) {
            variant.enabled = enable;
        }
    }
    // For the current variant, changing the list element is not enough: data is a separate copy,
    // and IsEnabled reads the slot's bit.
    if (data.command == command) {
        data.enabled = enable;
        SetEnabled(enable);
    }
}

int16_t ToolRecord::CountCommands() const {
    if (variants != nullptr) return static_cast<int16_t>(variants->size());
    return data.command != 0 ? 1 : 0;
}
