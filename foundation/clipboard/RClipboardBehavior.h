#pragma once
#include <cstdint>

#include "foundation/events/RBehavior.h"

class RClipboardItem;
class RClipboardWindow;
class RPlatformClipboard;

// The program's clipboard: one behaviour on the application holds the current item,
// shows it in the clipboard window, enables Paste for the types it has, and keeps the
// system clipboard in step: when the program goes to the background the system clipboard
// is emptied once for each new item, so other programs never see stale content.
class RClipboardBehavior : public RBehavior {
public:
    static constexpr uint32_t kIdentifier = 0x636C6970;  // 'clip'
    static constexpr int32_t kShowClipboardCommand = 35;
    static constexpr int32_t kPasteCommand = 105;

    RClipboardBehavior();
    ~RClipboardBehavior() override;

    // Builds the clipboard window (when the framework can) and joins the application's
    // behaviours.
    void CreateClipboardWindow();
    void ApplicationActivated(bool active, bool flag);
    void ExportClipboard(bool renderNow);
    RClipboardItem* GetClipboardItem();
    void SetClipboardItem(RClipboardItem* item, int32_t kind, bool external);
    void EnablePasteForType(uint32_t type, bool onlyEnable);

    bool HandleMenuCommand(int32_t number) override;
    void HandlePrepareMenus() override;

    int32_t GetKind() const { return kind_; }
    bool IsPasteAvailable() const { return pasteAvailable_; }
    uint32_t GetPasteType() const { return pasteType_; }
    RClipboardWindow* GetClipboardWindow() const { return clipboardWindow_; }

private:
    void ShowItem();
    void ReportFailure(int16_t code, int32_t message, int32_t fallback);

    uint32_t pasteType_ = 0;
    bool pasteAvailable_ = false;
    RClipboardItem* emptyItem_ = nullptr;
    RClipboardItem* currentItem_ = nullptr;
    int32_t kind_ = 0;
    RClipboardWindow* clipboardWindow_ = nullptr;
    bool prepared_ = false;
    bool exported_ = false;
    bool external_ = false;
    bool imported_ = false;
    RPlatformClipboard* platformClipboard_ = nullptr;
};

// The one clipboard behaviour; null before InstallClipboardManager.
RClipboardBehavior* GetClipboardBehavior();
// At start-up: makes the behaviour and its window.
void InstallClipboardManager();
