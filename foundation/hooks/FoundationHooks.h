#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry/LongRect.h"
#include "foundation/geometry/ShortRect.h"
#include "foundation/strings/TextSettings.h"

class FocusRef;
class RClipboardItem;
class RClipboardWindow;
class RPlatformClipboard;
class RCommandContext;
class REvent;
class REventHandler;
class RFileSpec;
class RFolderIterator;
class RGDPort;
class RMenuBar;
class RMouseAction;
class RNativeWindow;
class RViewInterface;
class RWindow;
struct UITextStyle;

// Every call that the Foundation makes upward, into the layers built on it. Each hook is
// a function pointer whose default answers as the program would without the layer that
// provides it. That layer assigns its hooks at start-up (the platform in one place,
// InstallPlatformHooks), a test assigns what it drives, and ResetFoundationHooks puts
// every default back; the test programs do that around every test.

// The application object: its target, its queue, its menus and its failure report.
// Defaults: no application, no target, nothing queued or reported, in the foreground,
// tracking by TrackMouseActionLoop.
struct ApplicationHooks {
    RCommandContext* (*getApplication)();
    REventHandler* (*getTarget)();
    void (*setTarget)(REventHandler* handler);
    // Removes from the queue, without freeing them, the items whose context or command
    // handler is the handler.
    void (*removeQueuedItemsFor)(REventHandler* handler);
    void (*handleEventObject)(REvent* event);
    void (*enableCommand)(int32_t command);
    void (*setUndoMenuText)(bool done, int32_t command);
    void (*reportFailure)(int16_t code, int32_t message);
    bool (*isInForeground)();
    // Tracks the mouse from the press to the release; see TrackMouseActionLoop.
    RMouseAction* (*trackMouseAction)(const LongPoint& start, ShortPoint hysteresis,
                                      RMouseAction* action);
    // While the front window runs a modal loop or a platform dialog is up. Default: false.
    bool (*isQuitBlocked)();
    // The front window that does not float. Default: none.
    RWindow* (*getFrontWindow)();
    // The system beep of a kind. Default: the alert hooks' beep.
    void (*beep)(int16_t kind);
};

// What handlers and mouse actions read of the machine. Defaults: tick 0, the mouse at
// (0, 0) with its button up, no tablet reading, no screen port; the yield goes to the
// cooperative threads (YieldCurrentCoThread).
struct InputHooks {
    // Ticks of 16 ms.
    uint32_t (*getTicks)();
    // The mouse position in screen coordinates.
    void (*getMouseLocation)(ShortPoint* screenPoint);
    bool (*isMouseButtonDown)();
    // The last pen pressure; 0xFFFF when none was ever read.
    uint16_t (*pollTabletValue)();
    RGDPort* (*getScreenPort)();
    // Lets the cooperative threads run, unless the current thread switched less than the
    // interval ago.
    void (*yieldToThreads)(int32_t minimumInterval);
};

// What the failure alert needs: the alert itself, command texts of the menus, resources
// and the program tick.
struct AlertHooks {
    // Shows an alert with texts for ^0, ^1 and ^2, taken from the application's own
    // resource file when asked; answers the item that ended it. Default: writes the three
    // texts to standard error and answers 1.
    int16_t (*showAlertWithParams)(int16_t alertID, std::string_view text0, std::string_view text1,
                                   std::string_view text2, bool fromApplicationFile);
    // The menu text of a command number. Default: no text.
    std::string (*getCommandText)(uint16_t command);
    // Item `index` (from 1) of a 'STR#' list along the resource chain; empty when absent.
    std::string (*getIndexedString)(int16_t listID, int16_t index);
    // The data of an 'RERR' resource along the resource chain; false when there is none.
    bool (*loadErrorTable)(int16_t resourceID, std::vector<uint8_t>* data);
    // The program tick: milliseconds shifted right by 4.
    uint32_t (*readTickCount)();
    // The system beep. Default: a bell character on standard error.
    void (*beep)();
};

// What the menus need from the platform and the application.
struct MenuHooks {
    // A new bar; main for the frame's menu bar. Default: a bar kept in memory only
    // (RCommandMenuBar).
    RMenuBar* (*newMenuBar)(bool main);
    // The application's menu set-up, which enables the items through the menu set.
    void (*runMenuSetup)();
    // Pops the installed bar's menu up at (h, v) in the window's coordinates (the frame
    // window when null), tracks it and answers the chosen command, 0 for none.
    int32_t (*popUpMenu)(RMenuBar& bar, RNativeWindow* window, int16_t h, int16_t v);
    // Whether view templates give sizes in dialog units. Default: false.
    bool (*usesDialogUnits)();
    // Converts template values (made for base units 8 x 16) to the system's dialog units.
    // Default: unchanged.
    void (*scaleFromDialogUnits)(int16_t* h, int16_t* v);
    // Adds an icon resource to the icon cache with the variant flags; answers its key, 0
    // when there is none.
    int32_t (*addIconToCache)(int16_t iconID, uint32_t variantFlags);
};

// What the cooperative threads need: the counted references to views that keep each
// thread's focused view (the view drawing goes to), and the report of a worker's failure.
// A reference can outlive its view; the threads only pass it back. Defaults: no
// references, so views are not refocused; failures are posted to the application as
// failure-alert commands.
struct ThreadHooks {
    // The view's reference (made on first use), without adding a count.
    FocusRef* (*focusRefOfView)(RViewInterface* view);
    // The focused view's reference, without adding a count; null when none is focused.
    FocusRef* (*focusedViewRef)();
    void (*addFocusRef)(FocusRef* ref);
    void (*releaseFocusRef)(FocusRef* ref);
    // Focuses the referenced view again, or clears the focus when the view is gone.
    void (*refocus)(FocusRef* ref);
    void (*clearFocus)();
    // Hands a failure that ended a worker's body to the program thread. Called on the
    // worker's stack, so it must only post, never show anything itself.
    void (*postWorkerFailure)(int32_t code, int32_t message);
};

// The platform's files and the file dialogs' answers. Defaults: no file specifications
// or folder iterators (null), failures of the file choosers go to the failure alert, the
// option key is up, a file specification's path is the one the system opens.
struct FileHooks {
    RFileSpec* (*newFileSpec)();
    RFolderIterator* (*newFolderIterator)(const char* folderPath, uint32_t typeCode);
    void (*reportSelectionFailure)(int16_t code, int32_t message);
    bool (*isOptionKeyDown)();
    // The path the system opens for the file; false when it names none.
    bool (*openablePath)(const RFileSpec& file, std::string* path);
};

// The program's clock in ticks of 16 ms; see Ticks.h. Default: the monotonic clock.
struct ClockHooks {
    uint32_t (*currentTick)();
};

// The user's profile values and the system's double-byte information; see TextSettings.h.
// Defaults: the key's default value, a Western system.
struct TextHooks {
    ProfileReader readProfile;
    DoubleByteInfoSource doubleByteInfo;
};

// The line height of a text style in pixels. Default: 0, nothing measured.
struct TextStyleHooks {
    int16_t (*measureLineHeight)(const UITextStyle& style);
};

// The scene model's file-reference table. Default: nothing, since no item can have been
// registered without the scene model.
struct SceneHooks {
    // Clears the table's entries whose item is the given one.
    void (*unregisterFileRef)(void* item);
};

// The clipboard's outside: the system clipboard, the clipboard window, the application's
// item for content that other programs put on the system clipboard, and the announcement
// of clipboard changes. Defaults: no system clipboard, no window, no such item, nothing
// announced.
struct ClipboardHooks {
    RPlatformClipboard* (*newPlatformClipboard)();
    RClipboardWindow* (*createClipboardWindow)();
    RClipboardItem* (*itemForPlatformContent)();
    void (*announceChange)(int32_t change);
};

// What the platform shell and the frame window need of the application: its resource
// files, its name, its quit and foreground state, its document kinds and the open
// requests of dropped files. Defaults: nothing opened, no name, quitting succeeds,
// every file of kind 0, open requests freed unposted.
struct ShellHooks {
    // Opens the resource data file chain; raises when the data file is missing.
    void (*openResourceFiles)();
    std::string (*getApplicationName)();
    void (*setForeground)(bool foreground, bool activate);
    void (*setQuitting)(bool quitting);
    // The application's quit; raises when the application refuses to end.
    void (*quit)();
    // Remembers the frame's client width and height.
    void (*setFrameClientSize)(int16_t width, int16_t height);
    void (*invalidateAllWindows)(bool erase);
    // The document kind that opens the file.
    int32_t (*getOpenKind)(RFileSpec* file);
    // Posts one open request of the kind for the files (taking them over) with their type.
    void (*postOpenDocuments)(int32_t kind, std::vector<RFileSpec*>& files, uint32_t type);
    // A right click on the frame window itself, at a point of its client area: the pop-up
    // menu of the dockable windows. Default: nothing.
    void (*showFrameMenu)(int16_t h, int16_t v);
    // Every message of the frame window, before the window handles it (the sound output
    // counts its finished buffers from them). Default: nothing.
    void (*frameWindowMessage)(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The video libraries: loaded once by the shell's initialisation, freed by its quit.
    // Defaults: nothing, so the program runs without video support.
    void (*loadVideoLibraries)();
    void (*unloadVideoLibraries)();
};

// The platform's global blocks behind AllocateGlobalBlock, AllocateLockedGlobal and their
// frees: locked, never moving, counted by the platform's memory status. Defaults: the
// allocator's own platform blocks.
struct GlobalBlockHooks {
    // One attempt; null when refused.
    void* (*allocate)(size_t size);
    // Both ignore an address that is no block of theirs.
    void (*free)(void* address);
    size_t (*size)(void* address);
};

struct FoundationHooks {
    ApplicationHooks application;
    InputHooks input;
    AlertHooks alerts;
    MenuHooks menus;
    ThreadHooks threads;
    FileHooks files;
    ClockHooks clock;
    TextHooks text;
    TextStyleHooks textStyles;
    SceneHooks scene;
    ClipboardHooks clipboard;
    ShellHooks shell;
    GlobalBlockHooks globalBlocks;
};

// The hooks in use; assign a field to replace one.
FoundationHooks& GetFoundationHooks();
// The hooks as they are before any layer assigns one.
FoundationHooks DefaultFoundationHooks();
// Every hook back to its default.
void ResetFoundationHooks();
