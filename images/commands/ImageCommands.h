#pragma once
#include <cstdint>

#include "foundation/events/RCommand.h"

class PointerList;
class PlugInRecord;
class RWindow;
class TImageApplication;
class TImageDocument;
struct EnhanceSettings;

// The image module's menu commands that ask something first: which acquire, export or
// filter plug-in, or which size, depth and resolution. None can be undone or changes
// anything itself; each starts the matching background operation of its document.
inline constexpr int32_t kCommandAcquire = 6000;
inline constexpr int32_t kCommandExport = 6001;

// Acquires a new image with a chosen acquire plug-in, into a new document unless one is
// set.
class TAcquireCommand : public RCommand {
public:
    explicit TAcquireCommand(TImageApplication& application);
    void DoIt() override;
    void SetDocument(TImageDocument* document) { document_ = document; }

private:
    TImageApplication& application_;
    TImageDocument* document_ = nullptr;
};

// Exports the document's image with a chosen export plug-in.
class TExportCommand : public RCommand {
public:
    explicit TExportCommand(TImageDocument* document);
    void DoIt() override;

private:
    TImageDocument* document_;
};

// Filter... (6007) runs a chosen filter, which asks for its parameters; Repeat Filter
// (6012) runs the last filter again with a copy of its last parameters, so the filter
// shows no dialog.
class TFilterCommand : public RCommand {
public:
    TFilterCommand(int32_t number, TImageDocument* document);
    void DoIt() override;

private:
    TImageDocument* document_;
    uint8_t disposeOnCommit_ = 1;
};

// New image settings: from the enhancement dialog (6006), the easy-enhancing rule (6010)
// or the last settings again (6011), whose size is recomputed for this document's
// resolution. The settings become the application's last ones.
class TImageModeCommand : public RCommand {
public:
    TImageModeCommand(int32_t number, TImageDocument* document);
    void DoIt() override;

private:
    // False when the user cancelled or nothing is there to repeat.
    bool ChooseSettings(EnhanceSettings& settings);
    TImageDocument* document_;
};

// Width and height of the document carried to a new resolution.
void ScaleSettingsToDocument(EnhanceSettings& settings, TImageDocument& document);

// How the commands run their dialogs modally; tests replace it. Null: RunModal.
using ImageCommandDialogRunner = uint32_t (*)(RWindow& dialog);
void SetImageCommandDialogRunner(ImageCommandDialogRunner runner);
uint32_t RunImageCommandDialog(RWindow& dialog);

// The plug-in chooser titled by item of string list 6504, over the list: the chosen
// record, or null when the user cancelled or chose nothing. With an empty list OK is
// disabled and dimmed.
PlugInRecord* ChoosePlugIn(const PointerList& plugIns, int16_t titleItem);

// Fills the image layer's acquire makers and registers the dialog's class ID.
void InstallImageCommands();
