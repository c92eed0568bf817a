#pragma once
#include <cstdint>

#include "framework/dialogitems/RButton.h"
#include "framework/dialogitems/RGroupView.h"

class RFolderChooser;
class RString;
class RWindow;

// The button of the preferences dialog that chooses a plug-in folder. Building one forgets
// the folder an earlier dialog chose; pressing it runs the folder chooser and shows the
// folder chosen in 'PLGD'. A folder whose path could not be stored is not taken.
class TPlugInsButton : public RButton {
public:
    TPlugInsButton();
    void* DoEvent(int32_t number, RObject* source, void* data) override;
};

// The group of the batch settings: 'SVWP' is dimmed while 'SVWC' is off. With extension
// naming it drops its 'VFUS' group (the title prefix and suffix) and that group's height.
class TBatchProcessingCluster : public RGroupView {
public:
    void FinishCreate(RDocument* document) override;
    void* DoEvent(int32_t number, RObject* source, void* data) override;
};

// The plug-in folder the dialog's button chose, with its final '\'; false when none was.
bool GetChosenPlugInFolder(RString& folder);

// How the button gets its folder chooser (the platform's unless replaced, as tests do).
using FolderChooserMaker = RFolderChooser* (*)();
void SetPlugInFolderChooserMaker(FolderChooserMaker maker);

// How the dialog runs: modally unless replaced (tests answer it themselves); answers the
// identifier of the item that ended it.
using PreferencesDialogRunner = uint32_t (*)(RWindow& dialog);
void SetPreferencesDialogRunner(PreferencesDialogRunner runner);
