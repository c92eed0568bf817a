// The compression options dialog: full frames or the run-length compressor, and a quality.

#include <deque>

#include "winsys/api/WinControls.h"
#include "winsys/api/WinDialogs.h"
#include "winsys/api/WinStyles.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/CompressionDialogScript.h"
#include "winsys/dialogs/DialogTemplate.h"
#include "winsys/video/FrameCodec.h"
#include "winsys/video/VideoState.h"

namespace {

// The two radio buttons need neighbouring ids, because CheckRadioButton in Show clears the whole
// range from the first to the last.
constexpr int kFullFrames = 201;
constexpr int kRunLength = 202;
constexpr int kQuality = 203;

// Answers are taken in the order queued, one for each dialog shown.
std::deque<CompressionDialogAnswer> gAnswers;
CompressionDialogRequest gLastRequest;
int gShown = 0;

// What the dialog edits. Quality runs from 0 to 100 here, while AVICOMPRESSOPTIONS counts to
// 10000; Initial and Apply convert.
struct Choice {
    DWORD handler = kHandlerDIB;
    int quality = 100;
};

void Word(std::vector<BYTE>& bytes, WORD value) {
    bytes.push_back(BYTE(value));
    bytes.push_back(BYTE(value >> 8));
}

// Appends one item in the layout of DLGITEMTEMPLATE, which must start on a 4-byte boundary, hence
// the padding first. 0xFFFF announces a class given by ordinal. The title becomes 16-bit
// characters by widening each byte, which suits plain ASCII.
void Item(std::vector<BYTE>& bytes, DWORD style, short x, short y, short cx, short cy, WORD id,
          WORD classOrdinal, const char* title) {
    while (bytes.size() % 4 != 0) bytes.push_back(0);
    style |= WS_CHILD | WS_VISIBLE;
    for (WORD value : {WORD(style), WORD(style >> 16), WORD(0), WORD(0), WORD(x), WORD(y),
                       WORD(cx), WORD(cy), id, WORD(0xFFFF), classOrdinal})
        Word(bytes, value);
    for (const char* at = title; *at != 0; ++at) Word(bytes, WORD(BYTE(*at)));
    Word(bytes, 0);
    Word(bytes, 0);  // no creation data
    ++bytes[8];      // the template's item count
}

const std::vector<BYTE>& DialogTemplate() {
    // Built on the first call and kept, so the pointer handed to the dialog box stays valid.
    static const std::vector<BYTE> bytes = [] {
        std::vector<BYTE> t = EmptyDialogTemplate(
            WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 180, 96, "Video Compression");
        constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82;
        Item(t, SS_LEFT, 8, 8, 100, 10, 0xFFFF, kStatic, "Compressor:");
        // WS_GROUP here and on the quality field encloses the two radio buttons, so that choosing
        // one clears only the other.
        Item(t, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 16, 20, 150, 12, kFullFrames, kButton,
             "Full frames (uncompressed)");
        Item(t, BS_AUTORADIOBUTTON, 16, 34, 150, 12, kRunLength, kButton, "Run-length (lossless)");
        Item(t, SS_LEFT, 8, 54, 60, 10, 0xFFFF, kStatic, "Quality:");
        Item(t, ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_GROUP | WS_TABSTOP, 70, 52, 30, 14,
             kQuality, kEdit, "");
        Item(t, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 66, 74, 50, 14, WORD(IDOK), kButton, "OK");
        Item(t, WS_TABSTOP, 122, 74, 50, 14, WORD(IDCANCEL), kButton, "Cancel");
        return t;
    }();
    return bytes;
}

void Show(HWND dialog, const Choice& choice) {
    CheckRadioButton(dialog, kFullFrames, kRunLength,
                     choice.handler == kHandlerRunLength ? kRunLength : kFullFrames);
    SetDlgItemInt(dialog, kQuality, UINT(choice.quality), FALSE);
}

// A scripted answer acts as the user: it sets the controls and presses a button.
void TakeAnswer(HWND dialog) {
    if (gAnswers.empty()) return;
    const CompressionDialogAnswer answer = gAnswers.front();
    gAnswers.pop_front();
    Show(dialog, {answer.handler, answer.quality});
    // Posted, not sent, so the press arrives after WM_INITDIALOG is done and takes the same path
    // as a real click. A scripted quality above 100 is therefore refused like a typed one.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(WORD(answer.cancel ? IDCANCEL : IDOK), BN_CLICKED), 0);
}

INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer; commands that arrive earlier are left to
    // the default handling.
    auto* choice = reinterpret_cast<Choice*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Show(dialog, *reinterpret_cast<Choice*>(lParam));
        TakeAnswer(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND || choice == nullptr) return FALSE;
    const int id = LOWORD(wParam);
    // Cancelling closes the dialog without touching the Choice.
    if (id == IDCANCEL) EndDialog(dialog, IDCANCEL);
    if (id != IDOK) return id == IDCANCEL;
    BOOL number = FALSE;
    const UINT quality = GetDlgItemInt(dialog, kQuality, &number, FALSE);
    // An empty field or a number above 100 keeps the dialog open and returns the focus to the
    // field. The value is unsigned, so no lower check is needed.
    if (!number || quality > 100) {
        SetFocus(GetDlgItem(dialog, kQuality));
        return TRUE;
    }
    choice->quality = int(quality);
    choice->handler = IsDlgButtonChecked(dialog, kRunLength) == BST_CHECKED ? kHandlerRunLength
                                                                             : kHandlerDIB;
    EndDialog(dialog, IDOK);
    return TRUE;
}

// The first video stream that has options decides what the dialog shows; without one the defaults
// of Choice stand. A dwQuality of 7500 shows as 75, and a value above 10000 leaves 100.
Choice Initial(int streamCount, PAVISTREAM* streams, LPAVICOMPRESSOPTIONS* options) {
    Choice choice;
    for (int i = 0; i < streamCount; ++i) {
        const AviStreamData* data = StreamDataOf(streams[i]);
        if (data == nullptr || data->info.fccType != streamtypeVIDEO || options[i] == nullptr) continue;
        if (options[i]->fccHandler == kHandlerRunLength) choice.handler = kHandlerRunLength;
        if (options[i]->dwQuality <= 10000) choice.quality = int(options[i]->dwQuality / 100);
        break;
    }
    return choice;
}

void Apply(const Choice& choice, AVICOMPRESSOPTIONS& options) {
    options.fccType = streamtypeVIDEO;
    options.fccHandler = choice.handler;
    options.dwQuality = DWORD(choice.quality) * 100;
    // Other flags the caller has set are kept.
    options.dwFlags |= AVICOMPRESSF_VALID;
    options.lpFormat = nullptr;
    options.cbFormat = 0;
    options.lpParms = nullptr;
    options.cbParms = 0;
    if (choice.handler != kHandlerRunLength) return;
    auto state = std::make_unique<std::vector<uint8_t>>(kRunLengthStateSize);
    // Unit 0 leaves the choice to RunLengthUnit, which takes it from the pixel size.
    StoreRunLengthState(0, state->data());
    options.lpParms = state->data();
    options.cbParms = kRunLengthStateSize;
    // Video() owns the block, found by its address; the options merely point to it. Moving the
    // unique_ptr does not move the bytes, so lpParms stays valid.
    Video().optionBlocks[state->data()] = std::move(state);
}

}  // namespace

BOOL AVISaveOptions(HWND owner, UINT flags, int streamCount, PAVISTREAM* streams,
                    LPAVICOMPRESSOPTIONS* options) {
    if (streamCount <= 0 || streams == nullptr || options == nullptr) return FALSE;
    // Recorded before the dialog opens, so a cancelled one is counted too, while a call with bad
    // arguments is not.
    gLastRequest = {owner, flags, streamCount};
    ++gShown;
    Choice choice = Initial(streamCount, streams, options);
    const auto* dialogTemplate = reinterpret_cast<const DLGTEMPLATE*>(DialogTemplate().data());
    // The call returns only once the dialog has ended, so the dialog can work on the local
    // `choice`. A result other than IDOK leaves the options unchanged.
    if (DialogBoxIndirectParamA(nullptr, dialogTemplate, owner, DialogProc,
                                reinterpret_cast<LPARAM>(&choice)) != IDOK)
        return FALSE;
    // One choice goes to all video streams that have options, each with its own state block. Other
    // streams are just marked valid.
    for (int i = 0; i < streamCount; ++i) {
        const AviStreamData* data = StreamDataOf(streams[i]);
        if (options[i] == nullptr || data == nullptr) continue;
        if (data->info.fccType == streamtypeVIDEO) Apply(choice, *options[i]);
        else options[i]->dwFlags |= AVICOMPRESSF_VALID;
    }
    return TRUE;
}

void QueueCompressionDialogAnswer(const CompressionDialogAnswer& answer) {
    gAnswers.push_back(answer);
}

const CompressionDialogRequest& GetLastCompressionDialogRequest() {
    return gLastRequest;
}

int CountCompressionDialogsShown() {
    return gShown;
}

void ResetCompressionDialog() {
    gAnswers.clear();
    gLastRequest = {};
    gShown = 0;
}
