#pragma once
#include <string>
#include <string_view>
#include <vector>

// Input for a program run without a user: a script file of steps, one a line, that
// winsys takes as scripted input (WinsysControl.h) and file-dialog answers
// (FileDialogScript.h). Blank lines and lines starting with '#' are skipped.
//   key [ctrl+][shift+][alt+]NAME   press and release; NAME is a letter, a digit, F1-F12,
//                                   Enter, Escape, Tab, Space, Backspace, Delete, Insert,
//                                   Home, End, PageUp, PageDown, Left, Right, Up or Down
//   text CHARACTERS                 each character typed
//   click X Y                       a left click at the point of the active window
//                                   (window coordinates, its frame included)
//   file PATH                       the next file dialog answers the POSIX path
//   cancel                          the next file dialog is cancelled
//   shot LABEL                      writes the shown top-level windows' surfaces
enum class ScriptStepKind { Key, Text, Click, File, Cancel, Shot };

struct ScriptStep {
    ScriptStepKind kind = ScriptStepKind::Key;
    bool control = false;
    bool shift = false;
    bool alt = false;
    int virtualKey = 0;
    int x = 0;
    int y = 0;
    // The characters of Text, the Win32 path of File, the label of Shot.
    std::string text;
};

inline constexpr size_t kScriptMaxBytes = 1 << 20;
inline constexpr size_t kScriptMaxLineBytes = 1024;
inline constexpr size_t kScriptMaxSteps = 4096;

// Reads the script; on a bad line answers false with a message naming it ("line 3: ...").
bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error);
// Hands the steps to winsys's scripted input, in order.
void QueueScriptSteps(const std::vector<ScriptStep>& steps);

// Writes the surface of every shown top-level window as "<folder>/<label>-<n>.png", n
// counting from 1 front to back. False when a file cannot be written.
bool WriteShownSurfaces(const std::string& folder, const std::string& label);

// The environment names the script (VELMORA_WINSYS_SCRIPT) and the folder for surfaces
// (VELMORA_WINSYS_SHOTS): with the folder set, each shown top-level window's surface is
// also written as "exit-<n>.png" when the window is destroyed, n counting destroyed windows.
// Answers false, with the message, when the script cannot be read or has a bad line.
bool UseScriptFromEnvironment(std::string& error);
