// The common file dialogs, headless: a dialog window (with the program's template and hook
// when it asks for them) that takes the scripted answers queued for it as a user's actions.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "winsys/api/CommDlg.h"
#include "winsys/api/WinFiles.h"
#include "winsys/control/FileDialogScript.h"
#include "winsys/dialogs/DialogTemplate.h"
#include "winsys/gdi/Codepage1252.h"
#include "winsys/messages/ModalLoop.h"
#include "winsys/painting/HostAccess.h"

namespace {

std::deque<FileDialogAnswer> gAnswers;
FileDialogRequest gLastRequest;
int gShown = 0;
DWORD gLastError = 0;

std::string FilterText(LPCSTR filter) {
    std::string text;
    if (filter == nullptr) return text;
    // Pairs of parts, each ended by a NUL; an empty part ends the whole.
    for (const char* part = filter; *part != '\0'; part += std::strlen(part) + 1)
        text.append(part, std::strlen(part) + 1);
    return text;
}

void Record(const OPENFILENAMEA& dialog, bool save) {
    ++gShown;
    gLastRequest = {};
    gLastRequest.save = save;
    gLastRequest.flags = dialog.Flags;
    gLastRequest.title = dialog.lpstrTitle != nullptr ? dialog.lpstrTitle : "";
    gLastRequest.filter = FilterText(dialog.lpstrFilter);
    gLastRequest.filterIndex = dialog.nFilterIndex;
    if (dialog.lpstrFile != nullptr && dialog.nMaxFile > 0)
        gLastRequest.initialFile.assign(dialog.lpstrFile,
                                        strnlen(dialog.lpstrFile, dialog.nMaxFile));
    gLastRequest.defaultExtension = dialog.lpstrDefExt != nullptr ? dialog.lpstrDefExt : "";
    if ((dialog.Flags & OFN_ENABLETEMPLATE) && dialog.lpTemplateName != nullptr)
        gLastRequest.templateName = dialog.lpTemplateName;
}

size_t NameOffset(const std::string& path) {
    const size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? 0 : separator + 1;
}

bool IsValidName(const std::string& path) {
    const std::string name = path.substr(NameOffset(path));
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c < 0x20 || std::strchr("<>|\"*?", c) != nullptr) return false;
    return true;
}

bool FolderExists(const std::string& path) {
    const std::string folder = path.substr(0, NameOffset(path));
    if (folder.empty()) return true;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether the dialog would take the path, or tell the user why not and stay open.
bool Accepts(const OPENFILENAMEA& dialog, const std::string& path) {
    if (dialog.Flags & OFN_NOVALIDATE) return true;
    if (!IsValidName(path)) return false;
    if ((dialog.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !FolderExists(path))
        return false;
    return !(dialog.Flags & OFN_FILEMUSTEXIST) || FileExists(path);
}

std::string WithDefaultExtension(const std::string& extension, std::string path) {
    const bool hasExtension = path.find('.', NameOffset(path)) != std::string::npos;
    if (!hasExtension && !extension.empty()) path += "." + extension;
    return path;
}

// Puts the path into the caller's buffer with its offsets; false (FNERR_BUFFERTOOSMALL,
// the size needed in the first two bytes) when it does not fit.
bool Deliver(OPENFILENAMEA& dialog, const std::string& path) {
    if (path.size() + 1 > dialog.nMaxFile) {
        if (dialog.nMaxFile >= 2) {
            const auto needed = static_cast<uint16_t>(path.size() + 1);
            std::memcpy(dialog.lpstrFile, &needed, sizeof needed);
        }
        gLastError = FNERR_BUFFERTOOSMALL;
        return false;
    }
    std::memcpy(dialog.lpstrFile, path.c_str(), path.size() + 1);
    const size_t offset = NameOffset(path);
    const size_t dot = path.rfind('.');
    dialog.nFileOffset = static_cast<WORD>(offset);
    dialog.nFileExtension =
        static_cast<WORD>(dot == std::string::npos || dot < offset ? path.size() : dot + 1);
    return true;
}

// One showing of a file dialog.
struct FileDialogRun {
    OPENFILENAMEA* dialog = nullptr;
    bool explorer = false;
    bool hooked = false;
    HWND frame = nullptr;
    HWND hookWindow = nullptr;  // the child dialog (Explorer style) or the frame
    std::string name;           // the name field, when the frame has no edt1 control
    std::string defaultExtension;
    bool prompted = false;  // the user types the name, with no file type list to choose from
    bool ended = false;
    bool chosen = false;
};

std::map<HWND, FileDialogRun*> gRuns;
FileDialogRun* gCreating = nullptr;

FileDialogRun* RunOf(HWND window) {
    auto found = gRuns.find(window);
    return found != gRuns.end() ? found->second : nullptr;
}

std::string NameField(const FileDialogRun& run) {
    if (HWND field = GetDlgItem(run.frame, edt1)) {
        char text[MAX_PATH + 1];
        GetWindowTextA(field, text, sizeof text);
        return text;
    }
    return run.name;
}

void SetNameField(FileDialogRun& run, const std::string& text) {
    if (HWND field = GetDlgItem(run.frame, edt1))
        SetWindowTextA(field, text.c_str());
    else
        run.name = text;
}

// Tells the hook: a notification (Explorer style) or a registered message; its answer.
LRESULT TellHook(FileDialogRun& run, UINT code, const char* registered, WPARAM wParam,
                 LPARAM lParam) {
    if (!run.hooked || (!run.explorer && registered == nullptr)) return 0;
    if (run.explorer) {
        OFNOTIFYA notify{{run.frame, 0, code}, run.dialog, nullptr};
        return SendMessageA(run.hookWindow, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
    }
    const LPARAM data = lParam != 0 ? lParam : reinterpret_cast<LPARAM>(run.dialog);
    return static_cast<LRESULT>(
        run.dialog->lpfnHook(run.frame, RegisterWindowMessageA(registered), wParam, data));
}

std::string FolderOf(const FileDialogRun& run) {
    if (run.dialog->lpstrInitialDir != nullptr) return run.dialog->lpstrInitialDir;
    char folder[MAX_PATH];
    return GetCurrentDirectoryA(sizeof folder, folder) != 0 ? folder : "";
}

// The patterns of the current filter entry ("*.scn;*.obj"); "*.*" without a filter.
std::string CurrentPatterns(const OPENFILENAMEA& dialog) {
    const char* part = dialog.lpstrFilter;
    if (part == nullptr) return "*.*";
    for (DWORD entry = 1; *part != '\0'; ++entry) {
        const char* patterns = part + std::strlen(part) + 1;
        if (entry == std::max<DWORD>(dialog.nFilterIndex, 1)) return patterns;
        if (*patterns == '\0') break;
        part = patterns + std::strlen(patterns) + 1;
    }
    return "*.*";
}

// An old-style dialog shows its folder in stc1 and that folder's files of the current
// filter entry in lst1, in lower case.
void ShowFolder(FileDialogRun& run) {
    const std::string folder = FolderOf(run);
    SetDlgItemTextA(run.frame, stc1, folder.c_str());
    HWND list = GetDlgItem(run.frame, lst1);
    if (list == nullptr) return;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    const std::string patterns = CurrentPatterns(*run.dialog);
    for (size_t start = 0; start <= patterns.size();) {
        const size_t end = std::min(patterns.find(';', start), patterns.size());
        const std::string search = folder + "\\" + patterns.substr(start, end - start);
        WIN32_FIND_DATAA found;
        HANDLE walk = FindFirstFileA(search.c_str(), &found);
        for (bool more = walk != INVALID_HANDLE_VALUE; more; more = FindNextFileA(walk, &found)) {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            std::string name = found.cFileName;
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        }
        if (walk != INVALID_HANDLE_VALUE) FindClose(walk);
        start = end + 1;
    }
}

void ChooseFilter(FileDialogRun& run, DWORD index) {
    if (index == 0 || index == run.dialog->nFilterIndex) return;
    run.dialog->nFilterIndex = index;
    if (!run.explorer) ShowFolder(run);
    TellHook(run, CDN_TYPECHANGE, LBSELCHSTRINGA, cmb1,
             MAKELPARAM(static_cast<WORD>(index - 1), CD_LBSELCHANGE));
}

bool PatternsHoldExtension(const std::string& patterns, const std::string& extension) {
    for (size_t start = 0; start <= patterns.size();) {
        const size_t end = std::min(patterns.find(';', start), patterns.size());
        const std::string pattern = patterns.substr(start, end - start);
        if (pattern == "*.*" ||
            (pattern.size() == extension.size() + 2 && pattern.compare(0, 2, "*.") == 0 &&
             std::equal(extension.begin(), extension.end(), pattern.begin() + 2,
                        [](char a, char b) { return std::tolower(a) == std::tolower(b); })))
            return true;
        start = end + 1;
    }
    return false;
}

// The 1-based filter entry for a typed name: the one shown when its patterns hold the
// name's extension, else the first whose patterns name it; 0 keeps the one shown.
DWORD FilterForName(const OPENFILENAMEA& dialog, const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dialog.lpstrFilter == nullptr || dot == std::string::npos || dot < NameOffset(path))
        return 0;
    const std::string extension = path.substr(dot + 1);
    if (PatternsHoldExtension(CurrentPatterns(dialog), extension)) return 0;
    const char* part = dialog.lpstrFilter;
    for (DWORD entry = 1; *part != '\0'; ++entry) {
        const char* patterns = part + std::strlen(part) + 1;
        if (*patterns == '\0') break;
        const std::string text = patterns;
        if (text != "*.*" && PatternsHoldExtension(text, extension)) return entry;
        part = patterns + std::strlen(patterns) + 1;
    }
    return 0;
}

// OK: the typed name is validated, handed to the hook (which may refuse it, or change the
// path in the caller's buffer), and delivered. A name typed by the user chooses the file
// type its extension belongs to.
void PressOk(FileDialogRun& run) {
    if (run.prompted) {
        const std::string typed = NameField(run);
        ChooseFilter(run, FilterForName(*run.dialog, typed));
        // The hook may rename the file for the type it was told of; the folder typed stays.
        const std::string named = NameField(run);
        if (NameOffset(named) == 0 && NameOffset(typed) > 0)
            SetNameField(run, typed.substr(0, NameOffset(typed)) + named);
    }
    const std::string path = WithDefaultExtension(run.defaultExtension, NameField(run));
    if (!Accepts(*run.dialog, path)) return;
    if (!Deliver(*run.dialog, path)) {
        run.ended = true;
        return;
    }
    if (TellHook(run, CDN_FILEOK, FILEOKSTRINGA, 0, 0) != 0) return;
    const std::string taken(run.dialog->lpstrFile,
                            strnlen(run.dialog->lpstrFile, run.dialog->nMaxFile));
    run.chosen = Deliver(*run.dialog, taken);
    run.ended = true;
}

// Copies text into a caller's buffer of `capacity` bytes; the length with its NUL.
LRESULT CopyOut(const std::string& text, WPARAM capacity, LPARAM buffer) {
    if (buffer != 0 && capacity > 0) {
        const size_t length = std::min<size_t>(text.size(), capacity - 1);
        std::memcpy(reinterpret_cast<char*>(buffer), text.data(), length);
        reinterpret_cast<char*>(buffer)[length] = 0;
    }
    return static_cast<LRESULT>(text.size() + 1);
}

// The CDM_ messages of Explorer-style hooks; false for any other.
bool AnswerQuery(FileDialogRun& run, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    switch (message) {
        case CDM_GETSPEC:
            answer = CopyOut(NameField(run).substr(NameOffset(NameField(run))), wParam, lParam);
            return true;
        case CDM_GETFILEPATH: {
            const std::string name = NameField(run);
            const bool whole = name.find_first_of("\\:") != std::string::npos;
            std::string folder = FolderOf(run);
            if (!folder.empty() && folder.back() != '\\') folder += '\\';
            answer = CopyOut(whole ? name : folder + name, wParam, lParam);
            return true;
        }
        case CDM_GETFOLDERPATH:
            answer = CopyOut(FolderOf(run), wParam, lParam);
            return true;
        case CDM_SETCONTROLTEXT:
            if (static_cast<int>(wParam) == edt1)
                SetNameField(run, reinterpret_cast<LPCSTR>(lParam));
            else
                SetDlgItemTextA(run.hookWindow, static_cast<int>(wParam),
                                reinterpret_cast<LPCSTR>(lParam));
            answer = 0;
            return true;
        case CDM_HIDECONTROL:
            ShowWindow(GetDlgItem(run.hookWindow, static_cast<int>(wParam)), SW_HIDE);
            answer = 0;
            return true;
        case CDM_SETDEFEXT:
            run.defaultExtension = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
            answer = 0;
            return true;
        default:
            return false;
    }
}

INT_PTR FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* run = reinterpret_cast<FileDialogRun*>(lParam);
        run->frame = frame;
        gRuns[frame] = run;
        if (run->explorer || !run->hooked) return TRUE;
        run->hookWindow = frame;
        return static_cast<INT_PTR>(
            run->dialog->lpfnHook(frame, message, wParam, reinterpret_cast<LPARAM>(run->dialog)));
    }
    FileDialogRun* run = RunOf(frame);
    if (run == nullptr) return FALSE;
    if (message == WM_NCDESTROY) {
        gRuns.erase(frame);
        return FALSE;
    }
    // Without the Explorer style the hook sees the dialog's messages first.
    if (!run->explorer && run->hooked && run->dialog->lpfnHook(frame, message, wParam, lParam))
        return TRUE;
    LRESULT answer = 0;
    if (run->explorer && AnswerQuery(*run, message, wParam, lParam, answer)) {
        SetWindowLongPtrA(frame, DWLP_MSGRESULT, answer);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        PressOk(*run);
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        run->ended = true;
        return TRUE;
    }
    return FALSE;
}

// The Explorer-style child: the program's template with its hook as the procedure.
INT_PTR ChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
    FileDialogRun* run = RunOf(child);
    if (run == nullptr && gCreating != nullptr) {
        run = gCreating;
        gRuns[child] = run;
    }
    if (run == nullptr) return FALSE;
    if (message == WM_NCDESTROY) gRuns.erase(child);
    if (message == WM_INITDIALOG) run->hookWindow = child;
    if (!run->hooked) return message == WM_INITDIALOG;
    return static_cast<INT_PTR>(run->dialog->lpfnHook(child, message, wParam, lParam));
}

bool MakeWindows(FileDialogRun& run, bool save) {
    OPENFILENAMEA& dialog = *run.dialog;
    const bool templated = (dialog.Flags & OFN_ENABLETEMPLATE) != 0;
    const char* title = dialog.lpstrTitle != nullptr ? dialog.lpstrTitle
                        : save                       ? "Save As"
                                                     : "Open";
    const LPARAM data = reinterpret_cast<LPARAM>(&run);
    if (!run.explorer && templated) {
        run.frame = CreateDialogParamA(dialog.hInstance, dialog.lpTemplateName, dialog.hwndOwner,
                                       FrameProc, data);
        if (run.frame != nullptr && dialog.lpstrTitle != nullptr)
            SetWindowTextA(run.frame, dialog.lpstrTitle);
    } else {
        const std::vector<BYTE> frame = EmptyDialogTemplate(
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 280, 160, title);
        run.frame =
            CreateDialogIndirectParamA(nullptr, reinterpret_cast<const DLGTEMPLATE*>(frame.data()),
                                       dialog.hwndOwner, FrameProc, data);
    }
    if (run.frame == nullptr) return false;
    if (!run.explorer || (!templated && !run.hooked)) return true;
    gCreating = &run;
    const LPARAM record = reinterpret_cast<LPARAM>(&dialog);
    HWND child = nullptr;
    if (templated) {
        child = CreateDialogParamA(dialog.hInstance, dialog.lpTemplateName, run.frame, ChildProc,
                                   record);
    } else {
        const std::vector<BYTE> empty =
            EmptyDialogTemplate(DS_CONTROL | WS_CHILD | WS_VISIBLE, 0, 0, "");
        child =
            CreateDialogIndirectParamA(nullptr, reinterpret_cast<const DLGTEMPLATE*>(empty.data()),
                                       run.frame, ChildProc, record);
    }
    gCreating = nullptr;
    return child != nullptr;
}

// The hook's window gets the presses of its own controls; OK and Cancel are the frame's.
void Press(FileDialogRun& run, int control) {
    HWND target = control == IDOK || control == IDCANCEL ? run.frame : run.hookWindow;
    if (target == nullptr) target = run.frame;
    SendMessageA(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(target, control)));
}

// Without scripted answers and with a display, the user types the path: the frame shows a
// name field with OK and Cancel (when its template has none) and runs until one is pressed.
// The answer then takes the path a scripted one takes.
void PromptForPath(FileDialogRun& run) {
    run.prompted = true;
    RECT client{};
    GetClientRect(run.frame, &client);
    const int width = client.right - client.left;
    if (GetDlgItem(run.frame, edt1) == nullptr) {
        auto add = [&](const char* kind, const char* text, DWORD style, int id, int x, int y, int w,
                       int h) {
            return CreateWindowExA(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                                   run.frame, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                                   nullptr, nullptr);
        };
        add("STATIC", "File name:", SS_LEFT, -1, 10, 10, width - 20, 18);
        HWND field = add("EDIT", run.name.c_str(), WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, edt1,
                         10, 32, width - 20, 22);
        add("BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, width - 180, 66, 80, 26);
        add("BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, width - 90, 66, 80, 26);
        SetFocus(field);
    }
    ShowWindow(run.frame, SW_SHOW);
    const ModalLoopEnd end = RunModalLoop(
        run.frame, MSGF_DIALOGBOX, [&] { return run.ended; },
        [&](MSG* message) { return IsDialogMessageA(run.frame, message) != FALSE; });
    if (end == ModalLoopEnd::NoInput && !run.ended && IsWindow(run.frame)) Press(run, IDCANCEL);
}

void TakeAnswers(FileDialogRun& run) {
    while (!run.ended && !gAnswers.empty() && IsWindow(run.frame)) {
        const FileDialogAnswer answer = gAnswers.front();
        gAnswers.pop_front();
        for (int control : answer.presses) {
            Press(run, control);
            if (run.ended) return;
        }
        if (answer.cancel) {
            Press(run, IDCANCEL);
            return;
        }
        ChooseFilter(run, answer.filterIndex);
        if (answer.during) answer.during(run.frame);
        if (!answer.path.empty()) SetNameField(run, answer.path);
        Press(run, IDOK);
    }
    // With no answer left the dialog is cancelled.
    if (!run.ended && IsWindow(run.frame)) Press(run, IDCANCEL);
}

// Scripted answers, else the user's on a display, else Cancel.
void Answer(FileDialogRun& run) {
    if (gAnswers.empty() && IsHostInstalled()) return PromptForPath(run);
    TakeAnswers(run);
}

BOOL RunFileDialog(LPOPENFILENAMEA dialog, bool save) {
    gLastError = 0;
    if (dialog == nullptr || dialog->lStructSize != sizeof(OPENFILENAMEA) ||
        dialog->lpstrFile == nullptr) {
        gLastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    Record(*dialog, save);
    FileDialogRun run;
    run.dialog = dialog;
    run.explorer = (dialog->Flags & OFN_EXPLORER) != 0;
    run.hooked = (dialog->Flags & OFN_ENABLEHOOK) && dialog->lpfnHook != nullptr;
    run.defaultExtension = dialog->lpstrDefExt != nullptr ? dialog->lpstrDefExt : "";
    run.name.assign(dialog->lpstrFile, strnlen(dialog->lpstrFile, dialog->nMaxFile));
    if (!MakeWindows(run, save)) {
        if (run.frame != nullptr) DestroyWindow(run.frame);
        gLastError =
            (dialog->Flags & OFN_ENABLETEMPLATE) ? CDERR_FINDRESFAILURE : CDERR_DIALOGFAILURE;
        return FALSE;
    }
    if (HWND field = GetDlgItem(run.frame, edt1)) SetWindowTextA(field, run.name.c_str());
    if (!run.explorer) ShowFolder(run);
    TellHook(run, CDN_INITDONE, nullptr, 0, 0);
    Answer(run);
    if (IsWindow(run.frame)) DestroyWindow(run.frame);
    return run.chosen ? TRUE : FALSE;
}

}  // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA dialog) {
    return RunFileDialog(dialog, false);
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA dialog) {
    return RunFileDialog(dialog, true);
}

DWORD CommDlgExtendedError() {
    return gLastError;
}

void QueueFileDialogAnswer(const FileDialogAnswer& answer) {
    gAnswers.push_back(answer);
}

const FileDialogRequest& GetLastFileDialogRequest() {
    return gLastRequest;
}

int CountFileDialogsShown() {
    return gShown;
}

void ResetFileDialogs() {
    gAnswers.clear();
    gLastRequest = {};
    gShown = 0;
    gLastError = 0;
}
