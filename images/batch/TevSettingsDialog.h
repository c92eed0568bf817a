#pragma once
#include <cstdint>

#include "framework/windows/RWindow.h"
#include "images/plugins/PlugInListView.h"

class PlugInRecord;
class RView;
class TAAQueueItem;
struct SaveSettings;

// The list of the application's filter plug-ins in a job's settings dialog; a double
// click sends event 1, the up and down keys move the selection.
class TFilterListView : public TPlugListView {
public:
    static constexpr uint32_t kClassSignature = 0x666C7476;  // 'fltv'
    uint32_t GetClassSignature() override { return kClassSignature; }
    void FinishCreate(RDocument* document) override;
    bool DoKeyEvent(REvent* event) override;
    PlugInRecord* GetSelectedPlugIn();
    void SelectPlugIn(const PlugInRecord* record);
};

// A job's settings dialog (view template 6007): the radios 'EASB', 'ENHB' and 'FILB'
// show one of the panes 'EASV', 'ENHV' and 'FILV'; the enhancing controls dim by the
// resample, add-colours and depth rules; 'FORM' chooses the output format.
class TTevSettingsDlg : public RWindow {
public:
    static constexpr uint32_t kClassSignature = 0x74657664;  // 'tevd'
    static constexpr int16_t kTemplateID = 6007;
    uint32_t GetClassSignature() override { return kClassSignature; }
    void FinishCreate(RDocument* document) override;
    void* DoEvent(int32_t number, RObject* source, void* data) override;

    void SetSaveSettings(SaveSettings* settings) { save_ = settings; }
    void ApplyDepthRule();
    void ApplyResampleRule();
    void ShowPane(uint32_t radio);

private:
    SaveSettings* save_ = nullptr;
};

// Shows the job's settings and, confirmed with OK, takes them back into the job (in
// mode 2 with the filter's parameters asked on a blank image).
void RunTevSettingsDialog(TAAQueueItem& job);
// The 'FORM' item read back into the save settings.
void ReadFormatItem(int16_t item, const PointerList& writers, SaveSettings& save);
void RegisterTevSettingsClasses();

// How the dialog runs: modally unless replaced (tests answer it themselves); answers the
// identifier of the item that ended it.
using TevSettingsRunner = uint32_t (*)(RWindow& dialog);
void SetTevSettingsRunner(TevSettingsRunner runner);
