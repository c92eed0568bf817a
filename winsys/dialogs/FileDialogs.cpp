// The common file dialogs: a frame with the controls a user browses folders with (around the
// program's child template, or the program's whole template in the old style), driven by a
// user on a display or by the scripted answers queued for it.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "winsys/api/CommDlg.h"
#include "winsys/api/WinFiles.h"
#include "winsys/api/WinsysPaths.h"
#include "winsys/control/FileDialogScript.h"
#include "winsys/dialogs/DialogTemplate.h"
#include "winsys/dialogs/FileDialogLayout.h"
#include "winsys/dialogs/FileDialogPaths.h"
#include "winsys/dialogs/FileList.h"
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

std::string WithDefaultExtension(const std::string& extension, std::string path) {
    const bool hasExtension = path.find('.', NameOffset(path)) != std::string::npos;
    if (!hasExtension && !extension.empty()) path += "." + extension;
    return path;
}

// Puts the path into the caller's buffer with its offsets; false (FNERR_BUFFERTOOSMALL,
// the size needed in the first two bytes) when it does not fit.
bool DeliverText(OPENFILENAMEA& dialog, const std::string& text) {
    if (text.size() + 1 > dialog.nMaxFile) {
        if (dialog.nMaxFile >= 2) {
            const auto needed = static_cast<uint16_t>(text.size() + 1);
            std::memcpy(dialog.lpstrFile, &needed, sizeof needed);
        }
        gLastError = FNERR_BUFFERTOOSMALL;
        return false;
    }
    std::memcpy(dialog.lpstrFile, text.c_str(), text.size() + 1);
    return true;
}

bool Deliver(OPENFILENAMEA& dialog, const std::string& path) {
    // The Explorer form of several files ends with a second NUL, even for one.
    const bool multiple = (dialog.Flags & OFN_ALLOWMULTISELECT) && (dialog.Flags & OFN_EXPLORER);
    if (!DeliverText(dialog, multiple ? path + '\0' : path)) return false;
    const size_t offset = NameOffset(path);
    const size_t dot = path.rfind('.');
    dialog.nFileOffset = static_cast<WORD>(offset);
    dialog.nFileExtension =
        static_cast<WORD>(dot == std::string::npos || dot < offset ? path.size() : dot + 1);
    return true;
}

// Several files in the Explorer form: the folder, then each name, each ended by a NUL,
// and a final NUL.
bool DeliverSeveral(OPENFILENAMEA& dialog, const std::string& folder,
                    const std::vector<std::string>& names) {
    std::string text = folder + '\0';
    for (const std::string& name : names) text += name + '\0';
    if (!DeliverText(dialog, text)) return false;
    dialog.nFileOffset = static_cast<WORD>(folder.size() + 1);
    dialog.nFileExtension = 0;
    return true;
}

// One showing of a file dialog.
struct FileDialogRun {
    OPENFILENAMEA* dialog = nullptr;
    bool save = false;
    bool explorer = false;
    bool hooked = false;
    bool standard = false;  // the frame holds the browsing controls (not an old-style template)
    std::string folder;
    std::string typedPattern;         // a pattern typed in the name field, shown in place
    std::vector<std::string> lookIn;  // the folders of "Look in", in its order
    HWND frame = nullptr;
    HWND hookWindow = nullptr;  // the child dialog (Explorer style) or the frame
    std::string name;           // the name field, when the frame has no edt1 control
    std::string defaultExtension;
    bool prompted = false;  // a user at the display answers: a typed extension picks the type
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

// The initial folder, else the folder of the proposed file (leaving its name in the field),
// else the current folder.
void StartFolder(FileDialogRun& run) {
    const char* initial = run.dialog->lpstrInitialDir;
    if (initial != nullptr && IsFolder(initial)) {
        run.folder = ReadTypedName("", initial).path;
        return;
    }
    const size_t offset = NameOffset(run.name);
    const TypedName given = ReadTypedName("", run.name.substr(0, offset));
    if (offset > 0 && given.kind == TypedName::Folder) {
        run.folder = given.path;
        run.name.erase(0, offset);
        return;
    }
    char folder[MAX_PATH];
    run.folder = GetCurrentDirectoryA(sizeof folder, folder) != 0 ? folder : "";
}

std::string TitleOf(const FileDialogRun& run) {
    if (run.dialog->lpstrTitle != nullptr) return run.dialog->lpstrTitle;
    return run.save ? "Save As" : "Open";
}

// One of the system's messages about a name, in a box owned by the dialog; the answer.
int Tell(const FileDialogRun& run, const std::string& text, UINT type) {
    return MessageBoxA(run.frame, text.c_str(), TitleOf(run).c_str(), type);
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
void ShowOldStyleFolder(FileDialogRun& run) {
    const std::string folder = run.folder;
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

// "Look in": the folders from the root to the current one, then the home folder.
void ShowLookIn(FileDialogRun& run) {
    run.lookIn = FolderChain(run.folder);
    const size_t current = run.lookIn.size() - 1;
    const std::string home = HomeFolder();
    const bool homeShown = std::any_of(
        run.lookIn.begin(), run.lookIn.end(),
        [&](const std::string& folder) { return NamesEqualIgnoringCase(folder, home); });
    if (!home.empty() && !homeShown) run.lookIn.push_back(home);
    HWND lookIn = GetDlgItem(run.frame, cmb2);
    SendMessageA(lookIn, CB_RESETCONTENT, 0, 0);
    for (const std::string& folder : run.lookIn)
        SendMessageA(lookIn, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    SendMessageA(lookIn, CB_SETCURSEL, current, 0);
}

void ShowFolder(FileDialogRun& run) {
    if (!run.standard) return ShowOldStyleFolder(run);
    if (run.folder.empty()) return;
    ShowLookIn(run);
    const std::string patterns =
        run.typedPattern.empty() ? CurrentPatterns(*run.dialog) : run.typedPattern;
    SetFileListEntries(GetDlgItem(run.frame, lst1), ListDialogFolder(run.folder, patterns));
}

// "Files of type": the filter's descriptions, the current entry selected.
void ShowTypes(FileDialogRun& run) {
    HWND types = GetDlgItem(run.frame, cmb1);
    const char* part = run.dialog->lpstrFilter;
    for (; part != nullptr && *part != '\0'; part += std::strlen(part) + 1) {
        SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(part));
        part += std::strlen(part) + 1;
        if (*part == '\0') break;
    }
    SendMessageA(types, CB_SETCURSEL, std::max<DWORD>(run.dialog->nFilterIndex, 1) - 1, 0);
}

void EnterFolder(FileDialogRun& run, const std::string& folder) {
    run.folder = folder;
    ShowFolder(run);
    TellHook(run, CDN_FOLDERCHANGE, nullptr, 0, 0);
}

void ChooseFilter(FileDialogRun& run, DWORD index) {
    if (index == 0 || index == run.dialog->nFilterIndex) return;
    run.dialog->nFilterIndex = index;
    run.typedPattern.clear();
    if (run.standard) SendMessageA(GetDlgItem(run.frame, cmb1), CB_SETCURSEL, index - 1, 0);
    ShowFolder(run);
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

// Whether the dialog takes the path typed as `typed`, or tells the user why not and stays
// open; an existing file to save over is the user's to confirm.
bool Accepts(const FileDialogRun& run, const std::string& typed, const std::string& path) {
    const DWORD flags = run.dialog->Flags;
    if (flags & OFN_NOVALIDATE) return true;
    constexpr UINT kWarning = MB_OK | MB_ICONEXCLAMATION;
    if (!IsValidName(path)) {
        Tell(run, typed + "\nThe file name is not valid.", kWarning);
        return false;
    }
    const std::string folder = path.substr(0, NameOffset(path));
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !folder.empty() && !IsFolder(folder)) {
        Tell(run, typed + "\nPath does not exist.\nCheck the path and try again.", kWarning);
        return false;
    }
    if ((flags & OFN_FILEMUSTEXIST) && !IsFile(path)) {
        Tell(run, typed + "\nFile not found.\nCheck the file name and try again.", kWarning);
        return false;
    }
    if (run.save && (flags & OFN_OVERWRITEPROMPT) && IsFile(path))
        return Tell(run, path + " already exists.\nDo you want to replace it?",
                    MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
    return true;
}

// Hands the delivered answer to the hook, which may refuse it or change the path in the
// caller's buffer; the dialog ends unless it refused.
void Conclude(FileDialogRun& run, bool several) {
    if (TellHook(run, CDN_FILEOK, FILEOKSTRINGA, 0, 0) != 0) return;
    const std::string taken(run.dialog->lpstrFile,
                            strnlen(run.dialog->lpstrFile, run.dialog->nMaxFile));
    run.chosen = several || Deliver(*run.dialog, taken);
    run.ended = true;
}

// Several names typed or selected, all in the dialog's folder.
void ChooseSeveral(FileDialogRun& run, const std::vector<std::string>& names) {
    std::vector<std::string> files;
    for (const std::string& name : names) {
        const bool plain = NameOffset(name) == 0 && (run.dialog->Flags & OFN_ALLOWMULTISELECT);
        const std::string file = WithDefaultExtension(run.defaultExtension, name);
        if (!plain) {
            Tell(run, name + "\nThe file name is not valid.", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        if (!Accepts(run, name, JoinFolder(run.folder, file))) return;
        files.push_back(file);
    }
    if (!DeliverSeveral(*run.dialog, run.folder, files)) {
        run.ended = true;
        return;
    }
    Conclude(run, true);
}

// With the list focused, OK on a selected folder opens it.
bool EnterSelectedFolder(FileDialogRun& run) {
    HWND list = GetDlgItem(run.frame, lst1);
    if (!run.standard || list == nullptr || GetFocus() != list) return false;
    const std::vector<FileDialogEntry> selected = SelectedFileListEntries(list);
    if (selected.size() != 1 || !selected.front().isFolder) return false;
    EnterFolder(run, JoinFolder(run.folder, selected.front().name));
    return true;
}

// OK: a folder typed is entered, a pattern typed shows the files it matches; a file name is
// validated, handed to the hook and delivered. A name typed by the user chooses the file
// type its extension belongs to.
void PressOk(FileDialogRun& run) {
    if (EnterSelectedFolder(run)) return;
    if (run.prompted) {
        const std::string typed = NameField(run);
        ChooseFilter(run, FilterForName(*run.dialog, typed));
        // The hook may rename the file for the type it was told of; the folder typed stays.
        const std::string named = NameField(run);
        if (NameOffset(named) == 0 && NameOffset(typed) > 0)
            SetNameField(run, typed.substr(0, NameOffset(typed)) + named);
    }
    const std::vector<std::string> names = SplitTypedNames(NameField(run));
    if (names.empty()) return;
    if (names.size() > 1) return ChooseSeveral(run, names);
    const std::string& typed = names.front();
    const TypedName read = ReadTypedName(run.folder, typed);
    if (read.kind == TypedName::Folder) {
        SetNameField(run, "");
        return EnterFolder(run, read.path);
    }
    if (read.kind == TypedName::Pattern) {
        run.typedPattern = read.pattern;
        return EnterFolder(run, read.path);
    }
    const std::string path = WithDefaultExtension(run.defaultExtension,
                                                  read.kind == TypedName::File ? read.path : typed);
    if (!Accepts(run, typed, path)) return;
    if (!Deliver(*run.dialog, path)) {
        run.ended = true;
        return;
    }
    Conclude(run, false);
}

// The names of the selected files go into the name field, quoted when there are several.
void ShowSelection(FileDialogRun& run) {
    std::vector<std::string> files;
    for (const FileDialogEntry& entry : SelectedFileListEntries(GetDlgItem(run.frame, lst1)))
        if (!entry.isFolder) files.push_back(entry.name);
    if (files.size() == 1) SetNameField(run, files.front());
    if (files.size() > 1) {
        std::string text;
        for (const std::string& name : files) text += (text.empty() ? "\"" : " \"") + name + "\"";
        SetNameField(run, text);
    }
    TellHook(run, CDN_SELCHANGE, nullptr, 0, 0);
}

// A double click enters a folder or chooses a file.
void OpenSelected(FileDialogRun& run) {
    const std::vector<FileDialogEntry> selected =
        SelectedFileListEntries(GetDlgItem(run.frame, lst1));
    if (selected.size() != 1) return;
    if (selected.front().isFolder)
        return EnterFolder(run, JoinFolder(run.folder, selected.front().name));
    SetNameField(run, selected.front().name);
    PressOk(run);
}

// The browsing controls' commands; false for any other.
bool Browse(FileDialogRun& run, WPARAM wParam) {
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (!run.standard) return false;
    if (id == kUpButton && code == BN_CLICKED) {
        EnterFolder(run, ParentFolder(run.folder));
    } else if (id == cmb2 && code == CBN_SELCHANGE) {
        const auto index =
            static_cast<size_t>(SendDlgItemMessageA(run.frame, cmb2, CB_GETCURSEL, 0, 0));
        if (index < run.lookIn.size()) EnterFolder(run, run.lookIn[index]);
    } else if (id == cmb1 && code == CBN_SELCHANGE) {
        const LRESULT index = SendDlgItemMessageA(run.frame, cmb1, CB_GETCURSEL, 0, 0);
        if (index >= 0) ChooseFilter(run, static_cast<DWORD>(index + 1));
    } else if (id == lst1 && code == LBN_SELCHANGE) {
        ShowSelection(run);
    } else if (id == lst1 && code == LBN_DBLCLK) {
        OpenSelected(run);
    } else {
        return false;
    }
    return true;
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
            std::string folder = run.folder;
            if (!folder.empty() && folder.back() != '\\') folder += '\\';
            answer = CopyOut(whole ? name : folder + name, wParam, lParam);
            return true;
        }
        case CDM_GETFOLDERPATH:
            answer = CopyOut(run.folder, wParam, lParam);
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
    if (message == WM_COMMAND && Browse(*run, wParam)) return TRUE;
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

// The Explorer style's child: the program's template, or an empty one for a hook alone.
HWND MakeChild(FileDialogRun& run) {
    OPENFILENAMEA& dialog = *run.dialog;
    gCreating = &run;
    const LPARAM record = reinterpret_cast<LPARAM>(&dialog);
    HWND child = nullptr;
    if (dialog.Flags & OFN_ENABLETEMPLATE) {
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
    // The dialog shows the child whatever its template's style: a child template need not
    // be visible itself, and its controls take keys and clicks only when it shows.
    if (child != nullptr) ShowWindow(child, SW_SHOWNA);
    return child;
}

bool MakeWindows(FileDialogRun& run) {
    OPENFILENAMEA& dialog = *run.dialog;
    const LPARAM data = reinterpret_cast<LPARAM>(&run);
    if (!run.standard) {
        run.frame = CreateDialogParamA(dialog.hInstance, dialog.lpTemplateName, dialog.hwndOwner,
                                       FrameProc, data);
        if (run.frame != nullptr && dialog.lpstrTitle != nullptr)
            SetWindowTextA(run.frame, dialog.lpstrTitle);
        return run.frame != nullptr;
    }
    const std::vector<BYTE> frame = EmptyDialogTemplate(
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 280, 160, TitleOf(run).c_str());
    run.frame =
        CreateDialogIndirectParamA(nullptr, reinterpret_cast<const DLGTEMPLATE*>(frame.data()),
                                   dialog.hwndOwner, FrameProc, data);
    if (run.frame == nullptr) return false;
    HWND child = nullptr;
    if (run.explorer && ((dialog.Flags & OFN_ENABLETEMPLATE) || run.hooked)) {
        child = MakeChild(run);
        if (child == nullptr) return false;
    }
    const bool multiple = (dialog.Flags & OFN_ALLOWMULTISELECT) != 0;
    LayOutFileDialog(run.frame, child, run.save, multiple);
    ShowTypes(run);
    return true;
}

// The hook's window gets the presses of its own controls; OK and Cancel are the frame's.
void Press(FileDialogRun& run, int control) {
    HWND target = control == IDOK || control == IDCANCEL ? run.frame : run.hookWindow;
    if (target == nullptr) target = run.frame;
    SendMessageA(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(target, control)));
}

// Without scripted answers and with a display, the user browses and types until OK or
// Cancel ends the dialog. The answer then takes the path a scripted one takes.
void LetUserChoose(FileDialogRun& run) {
    run.prompted = true;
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
        if (run.ended || !IsWindow(run.frame)) return;
        if (!answer.path.empty()) SetNameField(run, answer.path);
        Press(run, IDOK);
    }
    // With no answer left the dialog is cancelled.
    if (!run.ended && IsWindow(run.frame)) Press(run, IDCANCEL);
}

// Scripted answers, else the user's on a display, else Cancel.
void Answer(FileDialogRun& run) {
    if (gAnswers.empty() && IsHostInstalled()) return LetUserChoose(run);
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
    run.save = save;
    run.explorer = (dialog->Flags & OFN_EXPLORER) != 0;
    run.standard = run.explorer || !(dialog->Flags & OFN_ENABLETEMPLATE);
    run.hooked = (dialog->Flags & OFN_ENABLEHOOK) && dialog->lpfnHook != nullptr;
    run.defaultExtension = dialog->lpstrDefExt != nullptr ? dialog->lpstrDefExt : "";
    run.name.assign(dialog->lpstrFile, strnlen(dialog->lpstrFile, dialog->nMaxFile));
    StartFolder(run);
    if (!MakeWindows(run)) {
        if (run.frame != nullptr) DestroyWindow(run.frame);
        gLastError =
            (dialog->Flags & OFN_ENABLETEMPLATE) ? CDERR_FINDRESFAILURE : CDERR_DIALOGFAILURE;
        return FALSE;
    }
    if (HWND field = GetDlgItem(run.frame, edt1)) SetWindowTextA(field, run.name.c_str());
    ShowFolder(run);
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
