#pragma once
#include <cstdint>

#include "foundation/geometry/ShortRect.h"
#include "platform/dialogs/OpenSaveDialog.h"

class PointerList;
class RCommandContext;
class REvent;
class RFileSpec;
class RNativeWindowOwner;
struct UISettings;

// The one object through which the application reaches the system for whole-program
// matters: start-up and quit of the platform, the source of events, the frame window and
// its arrangement, the open and save dialogs, the program file, its version and a
// free-memory check. Operations a platform does not implement raise -3.
class RPlatformShell {
public:
    explicit RPlatformShell(RCommandContext* application) : application_(application) {}
    virtual ~RPlatformShell() = default;
    RPlatformShell(const RPlatformShell&) = delete;
    RPlatformShell& operator=(const RPlatformShell&) = delete;

    virtual RNativeWindowOwner* GetFrontWindow();
    virtual RNativeWindowOwner* GetTopWindow();
    virtual void SetDocumentAreaMargins(const ShortRect& margins);
    virtual bool ChooseFileToOpen(int32_t command, RFileSpec* file, const PointerList* types,
                                  uint32_t* type, uint32_t defaultType,
                                  FileDialogOptionsCallback options, void* optionsData);
    virtual bool ChooseFileToSave(int32_t command, RFileSpec* file, const PointerList* types,
                                  uint32_t* type, FileDialogOptionsCallback options,
                                  void* optionsData, FileDialogNameCheck nameCheck,
                                  void* nameCheckData);
    virtual void PlatformHookA(void* first, void* second);
    // Null when no event came.
    virtual REvent* GetNextEvent(bool wait);
    virtual void ArrangeWindows(char arrangement);
    virtual int32_t Initialize();
    virtual void UpdateBackgroundBrush() {}
    virtual void Quit();
    virtual bool CanRun();
    // Answers whether the system has the newer shell look.
    virtual bool FillUISettings(UISettings& settings);
    virtual void PlatformHookB();
    virtual void ShowFrameWindow();
    virtual void SetFrameRect(const ShortRect& rect, bool show);
    virtual void GetFrameRect(ShortRect& rect);
    virtual void GetDefaultFrameRect(ShortRect& rect);
    // 1 normal, 2 maximised, 3 minimised.
    virtual void SetFrameState(int16_t) {}
    virtual int16_t GetFrameState() { return 2; }
    virtual RFileSpec* GetProgramFile();
    virtual RFileSpec* GetProgramFolder() { return GetProgramFile(); }
    virtual void GetVersionNumbers(int16_t* major, int16_t* minor, char* stage, int16_t* build);
    virtual void GetVersionString(char* text, int32_t capacity);
    // A warning character, 0 when memory suffices.
    virtual uint16_t CheckMemory(bool) { return 0; }
    virtual void DispatchEvent(REvent*) {}
    virtual void WindowRemoved(RNativeWindowOwner*) {}

    RCommandContext* GetApplication() const { return application_; }

private:
    RCommandContext* application_;
};

// The process-wide shell: the one constructed last, null when none is.
RPlatformShell* GetPlatformShell();
void SetPlatformShell(RPlatformShell* shell);
