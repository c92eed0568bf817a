#pragma once
#include "platform/shell/RPlatformShell.h"

// The Win32 shell: a multiple-document frame window of class "MDIFrame" with its MDI
// client, two timers on the frame (menu-bar tracking every 400 ms, the interval timers
// every 40 ms), a message-filter hook for the menu loops, and the program's version
// resource. Its state is process-wide (ShellState.h); constructing a shell makes it the
// process-wide shell.
class RWinPlatformShell : public RPlatformShell {
public:
    explicit RWinPlatformShell(RCommandContext* application);
    ~RWinPlatformShell() override;

    RNativeWindowOwner* GetFrontWindow() override;
    RNativeWindowOwner* GetTopWindow() override { return GetFrontWindow(); }
    void SetDocumentAreaMargins(const ShortRect& margins) override;
    bool ChooseFileToOpen(int32_t command, RFileSpec* file, const PointerList* types,
                          uint32_t* type, uint32_t defaultType, FileDialogOptionsCallback options,
                          void* optionsData) override;
    bool ChooseFileToSave(int32_t command, RFileSpec* file, const PointerList* types,
                          uint32_t* type, FileDialogOptionsCallback options, void* optionsData,
                          FileDialogNameCheck nameCheck, void* nameCheckData) override;
    void PlatformHookA(void*, void*) override {}
    REvent* GetNextEvent(bool wait) override;
    void ArrangeWindows(char arrangement) override;
    // 0 when the frame's class cannot be registered; otherwise whether "colorbutton" was.
    int32_t Initialize() override;
    void UpdateBackgroundBrush() override;
    void Quit() override;
    bool CanRun() override { return true; }
    bool FillUISettings(UISettings& settings) override;
    void PlatformHookB() override {}
    void ShowFrameWindow() override;
    void SetFrameRect(const ShortRect& rect, bool show) override;
    void GetFrameRect(ShortRect& rect) override;
    void GetDefaultFrameRect(ShortRect& rect) override;
    // Raises -1 for a state other than 1, 2 and 3.
    void SetFrameState(int16_t state) override;
    int16_t GetFrameState() override;
    RFileSpec* GetProgramFile() override;
    RFileSpec* GetProgramFolder() override;
    void GetVersionNumbers(int16_t* major, int16_t* minor, char* stage, int16_t* build) override;
    void GetVersionString(char* text, int32_t capacity) override;
    // '"' when less than 100000 bytes of address space are free.
    uint16_t CheckMemory(bool startup) override;
    void DispatchEvent(REvent* event) override;
    void WindowRemoved(RNativeWindowOwner*) override {}
};

// The version value of the program's file, empty when it has none.
bool ReadProductVersion(char* text, int32_t capacity);
