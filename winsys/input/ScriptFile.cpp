/*
 * Plays a text script of user input into the program and saves pictures of its windows.
 * UseScriptFromEnvironment reads the shot folder and the script, ParseScript turns each line into
 * a step or stops with a reason, and QueueScriptSteps hands the steps to ScriptInput as closures
 * that call RunStep. Nothing is queued unless the whole script parses. The shot folder is shared
 * state: shot steps and KeepSurfaceBeforeDestroy both write there, and both do nothing while it is
 * empty.
 */
#include "winsys/control/ScriptFile.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "winsys/api/WinKeys.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/FileDialogScript.h"
#include "winsys/control/FileMappings.h"
#include "winsys/control/WinsysControl.h"
#include "winsys/gdi/PngWriter.h"
#include "winsys/input/SurfaceShots.h"

namespace {

std::string shotFolder;
int destroyedShots = 0;

struct NamedKey {
    std::string_view name;
    int virtualKey;
};

constexpr NamedKey kNamedKeys[] = {
    {"enter", VK_RETURN},   {"escape", VK_ESCAPE}, {"tab", VK_TAB},       {"space", VK_SPACE},
    {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"insert", VK_INSERT}, {"home", VK_HOME},
    {"end", VK_END},        {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT}, {"left", VK_LEFT},
    {"right", VK_RIGHT},    {"up", VK_UP},         {"down", VK_DOWN},
};

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The name must not be empty, as its first character is read unchecked; ParseKey sees to that.
// Case does not matter.
std::optional<int> VirtualKeyNamed(std::string_view name) {
    if (name.size() == 1) {
        const char c = Lower(name[0]);
        if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if (c >= '0' && c <= '9') return c;
        return std::nullopt;
    }
    // Requiring the number to reach the end of the name refuses "f1x"; "f5" gives VK_F1 + 4. Names
    // that fail here, such as "f13", still go through the table below.
    if (Lower(name[0]) == 'f') {
        int number = 0;
        const auto [end, failure] =
            std::from_chars(name.data() + 1, name.data() + name.size(), number);
        if (failure == std::errc() && end == name.data() + name.size() && number >= 1 &&
            number <= 12)
            return VK_F1 + number - 1;
    }
    for (const NamedKey& key : kNamedKeys)
        if (SameWord(name, key.name)) return key.virtualKey;
    return std::nullopt;
}

bool ParseKey(std::string_view argument, ScriptStep& step) {
    for (;;) {
        const size_t plus = argument.find('+');
        // A plus sign at the very end is not a separator, so "ctrl+" is looked up as a key name
        // and refused. In "ctrl+shift+s" two modifiers are peeled off and "s" remains.
        if (plus == std::string_view::npos || plus + 1 == argument.size()) break;
        const std::string_view modifier = argument.substr(0, plus);
        if (SameWord(modifier, "ctrl"))
            step.control = true;
        else if (SameWord(modifier, "shift"))
            step.shift = true;
        else if (SameWord(modifier, "alt"))
            step.alt = true;
        else
            return false;
        argument.remove_prefix(plus + 1);
    }
    const std::optional<int> key = argument.empty() ? std::nullopt : VirtualKeyNamed(argument);
    if (!key) return false;
    step.virtualKey = *key;
    return true;
}

// Takes one number off the front of rest and leaves what follows for the next call. From "10 20"
// the first call reads 10 and leaves " 20". A number must end at a space or at the end of the
// text, so "12x" is refused.
bool ParseCoordinate(std::string_view& rest, int& value) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const auto [end, failure] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (failure != std::errc() || value < 0 || value > 32767) return false;
    rest.remove_prefix(static_cast<size_t>(end - rest.data()));
    return rest.empty() || rest.front() == ' ';
}

bool IsLabel(std::string_view label) {
    // The label becomes part of a file name, so the allowed characters leave out '/' and '.', and
    // the length is bounded.
    if (label.empty() || label.size() > 32) return false;
    for (char c : label)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return false;
    return true;
}

// The step of one line, or the reason it is refused.
std::string ParseLine(std::string_view line, ScriptStep& step) {
    const size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    // Exactly one space separates word and argument; further spaces belong to the argument, so a
    // text step can begin with blanks.
    const std::string_view argument =
        space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (word == "key") {
        step.kind = ScriptStepKind::Key;
        return ParseKey(argument, step) ? "" : "unknown key \"" + std::string(argument) + "\"";
    }
    if (word == "text") {
        step.kind = ScriptStepKind::Text;
        if (argument.empty()) return "text needs characters";
        step.text = argument;
        return "";
    }
    if (word == "click") {
        step.kind = ScriptStepKind::Click;
        std::string_view rest = argument;
        // Anything left after the second number refuses the line, even a single trailing space.
        if (!ParseCoordinate(rest, step.x) || !ParseCoordinate(rest, step.y) || !rest.empty())
            return "click needs two coordinates from 0 to 32767";
        return "";
    }
    if (word == "file") {
        step.kind = ScriptStepKind::File;
        const std::string posix(argument);
        // The path is converted while parsing, so a bad one refuses the script before any step has
        // run.
        if (posix.empty() || !PosixToWin32Path(posix.c_str(), step.text))
            return "file needs a path the program can open";
        return "";
    }
    if (word == "cancel" && argument.empty()) {
        step.kind = ScriptStepKind::Cancel;
        return "";
    }
    if (word == "shot") {
        step.kind = ScriptStepKind::Shot;
        if (!IsLabel(argument)) return "shot needs a label of letters, digits, '-' and '_'";
        step.text = argument;
        return "";
    }
    return "unknown step \"" + std::string(word.substr(0, 32)) + "\"";
}

void PressKey(const ScriptStep& step) {
    // Modifiers go down first because InjectKey looks at the physical Alt and Control to choose
    // between WM_KEYDOWN and WM_SYSKEYDOWN.
    if (step.control) InjectKey(VK_CONTROL, true);
    if (step.shift) InjectKey(VK_SHIFT, true);
    if (step.alt) InjectKey(VK_MENU, true);
    InjectKey(step.virtualKey, true);
}

// Released once the program has taken the press, as a hand leaves the keys.
void ReleaseKey(const ScriptStep& step) {
    // The key comes up before its modifiers, so in an Alt combination its release is still a
    // system key message.
    InjectKey(step.virtualKey, false);
    if (step.alt) InjectKey(VK_MENU, false);
    if (step.shift) InjectKey(VK_SHIFT, false);
    if (step.control) InjectKey(VK_CONTROL, false);
}

void Click(int x, int y) {
    // Script coordinates count from the top left corner of the active window's frame: with the
    // window at (100, 50), "click 10 20" lands on (110, 70). Without an active window the frame
    // stays zero and they are screen coordinates.
    RECT frame{};
    HWND active = GetActiveWindow();
    if (active != nullptr) GetWindowRect(active, &frame);
    InjectMouseMove(frame.left + x, frame.top + y);
    InjectMouseButton(MouseButton::Left, true);
    InjectMouseButton(MouseButton::Left, false);
}

void RunStep(const ScriptStep& step) {
    switch (step.kind) {
        case ScriptStepKind::Key:
            PressKey(step);
            break;
        case ScriptStepKind::Text:
            // Each byte is injected as a character with no key press behind it, so the key state
            // does not change.
            for (char c : step.text) InjectCharacter(static_cast<BYTE>(c));
            break;
        case ScriptStepKind::Click:
            Click(step.x, step.y);
            break;
        case ScriptStepKind::File:
            // The first field tells a chosen path (false) from a cancelled dialog (true).
            QueueFileDialogAnswer({false, step.text, 0, {}, {}});
            break;
        case ScriptStepKind::Cancel:
            QueueFileDialogAnswer({true, "", 0, {}, {}});
            break;
        case ScriptStepKind::Shot:
            WriteShownSurfaces(shotFolder, step.text);
            break;
    }
}

struct ShotList {
    std::vector<HWND> windows;
};

BOOL CollectShown(HWND window, LPARAM list) {
    if (IsWindowVisible(window)) reinterpret_cast<ShotList*>(list)->windows.push_back(window);
    // TRUE keeps EnumWindows going; FALSE would end the list early.
    return TRUE;
}

bool WriteSurface(HWND window, const std::string& path) {
    const WindowSurface* surface = GetWindowSurface(window);
    return surface != nullptr && WriteSurfacePng(path.c_str(), *surface);
}

}  // namespace

bool ParseScript(std::string_view text, std::vector<ScriptStep>& steps, std::string& error) {
    steps.clear();
    // Limits are checked before the work they bound. After a failure, steps may still hold the
    // lines parsed so far, so callers must go by the result.
    if (text.size() > kScriptMaxBytes) {
        error = "the script is larger than " + std::to_string(kScriptMaxBytes) + " bytes";
        return false;
    }
    size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; then all remaining text is consumed, which ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (line.size() > kScriptMaxLineBytes) {
            error = where + "longer than " + std::to_string(kScriptMaxLineBytes) + " bytes";
            return false;
        }
        for (char c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                error = where + "holds a control character";
                return false;
            }
        // Blank lines and comments count towards line numbers in errors but not towards the step
        // limit.
        if (line.empty() || line.front() == '#') continue;
        if (steps.size() == kScriptMaxSteps) {
            error = where + "more than " + std::to_string(kScriptMaxSteps) + " steps";
            return false;
        }
        ScriptStep step;
        const std::string reason = ParseLine(line, step);
        if (!reason.empty()) {
            error = where + reason;
            return false;
        }
        steps.push_back(std::move(step));
    }
    return true;
}

void QueueScriptSteps(const std::vector<ScriptStep>& steps) {
    for (const ScriptStep& step : steps) {
        // The closures copy the step, since the vector is a local of UseScriptFromEnvironment and
        // may be gone when they run. A key step queues two inputs, press and release, so the
        // program can take the press in between.
        ScriptInput([step] { RunStep(step); });
        if (step.kind == ScriptStepKind::Key) ScriptInput([step] { ReleaseKey(step); });
    }
}

bool WriteShownSurfaces(const std::string& folder, const std::string& label) {
    if (folder.empty()) return false;
    ShotList list;
    EnumWindows(CollectShown, reinterpret_cast<LPARAM>(&list));
    bool written = true;
    for (size_t i = 0; i < list.windows.size(); ++i)
        written = WriteSurface(list.windows[i],
                               folder + "/" + label + "-" + std::to_string(i + 1) + ".png") &&
                  written;
    return written;
}

void KeepSurfaceBeforeDestroy(HWND window) {
    if (shotFolder.empty()) return;
    WriteSurface(window, shotFolder + "/exit-" + std::to_string(++destroyedShots) + ".png");
}

bool UseScriptFromEnvironment(std::string& error) {
    // Read before the script is looked for, so pictures of destroyed windows are kept even when no
    // script is given.
    const char* folder = std::getenv("VELMORA_WINSYS_SHOTS");
    shotFolder = folder != nullptr ? folder : "";
    destroyedShots = 0;
    const char* path = std::getenv("VELMORA_WINSYS_SCRIPT");
    if (path == nullptr || path[0] == 0) return true;
    std::ifstream file(path, std::ios::binary);
    std::string text;
    if (file) {
        // One byte more than the limit is asked for, so that ParseScript can tell an oversized
        // file from one of exactly the limit.
        text.resize(kScriptMaxBytes + 1);
        file.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(file.gcount()));
    }
    // A file shorter than the buffer sets both the fail and the end-of-file state, which is the
    // normal case. Failure without end of file means that opening or reading failed.
    if (!file && !file.eof()) {
        error = std::string(path) + ": the script cannot be read";
        return false;
    }
    std::vector<ScriptStep> steps;
    if (!ParseScript(text, steps, error)) {
        error = std::string(path) + ": " + error;
        return false;
    }
    QueueScriptSteps(steps);
    return true;
}
