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
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
// Null on success, the block itself when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL block);
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_DISCARDED = 0x4000;
constexpr UINT GMEM_LOCKCOUNT = 0x00FF;
constexpr UINT GMEM_INVALID_HANDLE = 0x8000;

// Resizes the block, keeping its handle and contents (zero-filling the growth with
// GMEM_ZEROINIT); a locked block moves only with GMEM_MOVEABLE. With GMEM_MODIFY only
// the flags change. Null when refused.
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags);
// The block's GMEM_DISCARDABLE flag and lock count; GMEM_INVALID_HANDLE for no block.
UINT GlobalFlags(HGLOBAL block);
// The block whose locked address this is; null for any other address.
HGLOBAL GlobalHandle(const void* address);

// The page file is a budget: blocks are refused once they would hold more than it, and
// the available page file is the budget less what the blocks hold. The budget is a
// fraction of the machine's available memory unless set (winsys/control/MemoryBudget.h).

// The machine's memory as the program sees it; the address space is what the process's
// limit (or the 47-bit user space without one) leaves beside what it maps already.
struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    size_t dwTotalPhys;
    size_t dwAvailPhys;
    size_t dwTotalPageFile;
    size_t dwAvailPageFile;
    size_t dwTotalVirtual;
    size_t dwAvailVirtual;
};
using LPMEMORYSTATUS = MEMORYSTATUS*;
void GlobalMemoryStatus(LPMEMORYSTATUS status);
