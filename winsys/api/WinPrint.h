#pragma once
#include "winsys/api/WinControls.h"
#include "winsys/api/WinDef.h"
#include "winsys/api/WinGDI.h"
#include "winsys/api/WinMemory.h"

// Printing. A printer DC is made with CreateDCA(driver, device, port, mode); winsys's own
// driver "WINSYS" draws each page into pixels at the printer's resolution (WIN.INI
// [winsys] "PrintResolution", 300 by default) and writes the job as a PDF of the paper
// size into the printer's folder ([winsys] "PrintFolder", the user's documents folder by
// default), as "<document>.pdf", "<document> 2.pdf" and so on. The file appears at EndDoc;
// a job that fails or is aborted leaves none. Printer drivers are never loaded as code:
// any driver winsys does not know is no printer.

// Device mode fields.
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr DWORD DM_PAPERSIZE = 0x00000002;
constexpr DWORD DM_PAPERLENGTH = 0x00000004;
constexpr DWORD DM_PAPERWIDTH = 0x00000008;
constexpr DWORD DM_SCALE = 0x00000010;
constexpr DWORD DM_COPIES = 0x00000100;
constexpr SHORT DMORIENT_PORTRAIT = 1;
constexpr SHORT DMORIENT_LANDSCAPE = 2;
constexpr SHORT DMPAPER_LETTER = 1;
constexpr SHORT DMPAPER_LEGAL = 5;
constexpr SHORT DMPAPER_A3 = 8;
constexpr SHORT DMPAPER_A4 = 9;
constexpr SHORT DMPAPER_A5 = 11;
constexpr WORD DM_SPECVERSION = 0x0400;

// ExtDeviceMode modes.
constexpr WORD DM_UPDATE = 1;
constexpr WORD DM_COPY = 2;
constexpr WORD DM_PROMPT = 4;
constexpr WORD DM_MODIFY = 8;

// The driver's device-mode entry. Windows takes the loaded driver module; winsys takes the
// module's path ("<system folder>\<driver>.DRV") and loads nothing. With mode 0 it answers
// the size of the driver's device mode; with DM_COPY it writes the current settings
// (DM_MODIFY: merged with the input's fields) to the output. Answers -1 for a module that
// is no driver of winsys's.
int ExtDeviceMode(HWND window, LPCSTR driverModule, DEVMODEA* output, LPCSTR device, LPCSTR port,
                  const DEVMODEA* input, LPCSTR profile, WORD mode);

// Device names: offsets in characters from the start of the block.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};

// Jobs.
struct DOCINFOA {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;
    LPCSTR lpszDatatype;
    DWORD fwType;
};

constexpr int SP_ERROR = -1;

int StartDocA(HDC dc, const DOCINFOA* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);

// Escapes: QUERYESCSUPPORT asks about the escape number in the input (16 or 32 bits);
// PASSTHROUGH sends a block that begins with its 16-bit byte count. Answers 0 for an
// escape the driver does not support.
constexpr int QUERYESCSUPPORT = 8;
constexpr int PASSTHROUGH = 19;
constexpr int EPSPRINTING = 33;
int Escape(HDC dc, int escape, int inputSize, LPCSTR input, LPVOID output);

// The print and print set-up dialogs.
using LPPRINTHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLGA {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPPRINTHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};

constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_ENABLEPRINTHOOK = 0x00001000;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;

// The printer combo box of the print dialog (its notification that a choice was taken,
// CBN_SELENDOK, is in WinControls.h).
constexpr int cmb4 = 1139;

// The dialog is a window of class "#32770" whose child cmb4 holds the chosen printer's
// name as its text. With PD_ENABLEPRINTHOOK its hook sees WM_INITDIALOG (lParam: the
// record) and every WM_COMMAND; IDOK ends it confirmed, IDCANCEL cancelled. On
// confirmation the record receives new device mode and device names blocks (the old ones
// freed) and, with PD_RETURNDC, a DC of the chosen printer.
BOOL PrintDlgA(PRINTDLGA* record);
