#pragma once
#include <cstdint>

// Files the choosers' view classes with the class registry ("TComponentChooserView",
// "TCoChViewWithPrvw", "TCoChPreview", "ComponentListView", "ComponentListChooserView" and
// "TCompListView"), so that view templates can make them; the image layer's start-up runs
// it with its own view classes.
void InitComponentChooserUnit();

// The chooser templates: with preview, without, and the list chooser; and the dialog in
// which the list chooser's user picks the component to add.
inline constexpr int16_t kChooserWithPreviewView = 2609;
inline constexpr int16_t kChooserView = 2610;
inline constexpr int16_t kListChooserView = 2617;
