#pragma once
#include "winsys/api/WinDef.h"
#include "winsys/api/WinMemory.h"

// The clipboard: one set of formats, each holding a global memory block or announced for
// rendering later. One window has it open at a time; the window that emptied it last owns
// it and renders its announced formats on request (WM_RENDERFORMAT) and before it is
// destroyed (WM_RENDERALLFORMATS). Emptying frees every block, and the metafile held in a
// metafile picture.

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_METAFILEPICT = 3;

struct MetafileHandleTag;
using HMETAFILE = MetafileHandleTag*;

// The metafile picture block of CF_METAFILEPICT.
struct METAFILEPICT {
    LONG mm;
    LONG xExt;
    LONG yExt;
    HMETAFILE hMF;
};

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// A null block announces the format for delayed rendering. Answers the block, or null
// when the clipboard is not open or the block is not live.
HGLOBAL SetClipboardData(UINT format, HGLOBAL block);
HGLOBAL GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The format after the given one (0 starts), in the order they were set; 0 at the end.
UINT EnumClipboardFormats(UINT format);
// Formats from 0xC000 up, one per name without regard to case; 0 for an empty name.
UINT RegisterClipboardFormatA(LPCSTR name);
HWND GetClipboardOwner();

// Windows metafiles as bytes (the format is the caller's; winsys only keeps the bytes).
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits);
// Copies up to size bytes (none when bits is null); answers the metafile's size.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID bits);
BOOL DeleteMetaFile(HMETAFILE metafile);
