#pragma once
#include <cstddef>

#include "winsys/api/WinDef.h"

// Global memory blocks: numbered handles over blocks that the clipboard and the printer
// settings carry between owners. A block stays where it is while locked; the lock count
// is kept but never prevents freeing (as on Win32, freeing a locked block is the caller's
// fault, and winsys simply releases it).

struct GlobalHandleTag;
using HGLOBAL = GlobalHandleTag*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// The block with its new size, its contents kept (the new bytes zero with GMEM_ZEROINIT);
// a locked block that would have to move fails unless GMEM_MOVEABLE allows it. The
// handle stays the same; null when the block is not live or memory runs out.
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
// Null on success, the block itself when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL block);
