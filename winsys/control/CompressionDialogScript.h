#pragma once
#include "winsys/api/WinVideo.h"

// The answers of the compression options dialog (AVISaveOptions), taken in order. The
// dialog acts on an answer as the user would: it chooses the compressor, types the
// quality and presses OK (or Cancel). With no answer left it waits for the user when a
// display host can supply input, and is cancelled otherwise.
struct CompressionDialogAnswer {
    bool cancel = false;
    // kHandlerDIB (full frames) or kHandlerRunLength.
    DWORD handler = kHandlerDIB;
    // 0 to 100 per cent, as the dialog shows it.
    int quality = 100;
};
void QueueCompressionDialogAnswer(const CompressionDialogAnswer& answer);

// What the program handed to the last options dialog.
struct CompressionDialogRequest {
    HWND owner = nullptr;
    UINT flags = 0;
    int streamCount = 0;
};
const CompressionDialogRequest& GetLastCompressionDialogRequest();
int CountCompressionDialogsShown();
// Forgets the answers and the request (ResetWinsys does this).
void ResetCompressionDialog();
