#pragma once
#include "winsys/api/WinDef.h"
#include "winsys/api/WinGDI.h"

// Menus: menu bars and pop-up menus, their items, the window's menu and system menu, and
// pop-up menus tracked at a point. A menu bar shows in the frame of a top-level window;
// choosing an item posts WM_COMMAND (WM_SYSCOMMAND for a system menu) to its window.
// Items are addressed by command (MF_BYCOMMAND, searching submenus too) or by position
// from 0 (MF_BYPOSITION).

// Item flags of AppendMenuA, InsertMenuA, ModifyMenuA and the answers of GetMenuState.
constexpr UINT MF_INSERT = 0x00000000;
constexpr UINT MF_CHANGE = 0x00000080;
constexpr UINT MF_APPEND = 0x00000100;
constexpr UINT MF_DELETE = 0x00000200;
constexpr UINT MF_REMOVE = 0x00001000;
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_BITMAP = 0x00000004;
constexpr UINT MF_OWNERDRAW = 0x00000100;
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MF_MENUBARBREAK = 0x00000020;
constexpr UINT MF_MENUBREAK = 0x00000040;
constexpr UINT MF_UNHILITE = 0x00000000;
constexpr UINT MF_HILITE = 0x00000080;
constexpr UINT MF_DEFAULT = 0x00001000;
constexpr UINT MF_SYSMENU = 0x00002000;
constexpr UINT MF_HELP = 0x00004000;
constexpr UINT MF_RIGHTJUSTIFY = 0x00004000;
constexpr UINT MF_MOUSESELECT = 0x00008000;

// Item types and states of MENUITEMINFOA.
constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_BITMAP = MF_BITMAP;
constexpr UINT MFT_MENUBARBREAK = MF_MENUBARBREAK;
constexpr UINT MFT_MENUBREAK = MF_MENUBREAK;
constexpr UINT MFT_OWNERDRAW = MF_OWNERDRAW;
constexpr UINT MFT_RADIOCHECK = 0x00000200;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFT_RIGHTJUSTIFY = MF_RIGHTJUSTIFY;
constexpr UINT MFS_GRAYED = 0x00000003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT MFS_HILITE = MF_HILITE;
constexpr UINT MFS_ENABLED = MF_ENABLED;
constexpr UINT MFS_UNCHECKED = MF_UNCHECKED;
constexpr UINT MFS_UNHILITE = MF_UNHILITE;
constexpr UINT MFS_DEFAULT = MF_DEFAULT;

constexpr UINT MIIM_STATE = 0x00000001;
constexpr UINT MIIM_ID = 0x00000002;
constexpr UINT MIIM_SUBMENU = 0x00000004;
constexpr UINT MIIM_CHECKMARKS = 0x00000008;
constexpr UINT MIIM_TYPE = 0x00000010;
constexpr UINT MIIM_DATA = 0x00000020;
constexpr UINT MIIM_STRING = 0x00000040;
constexpr UINT MIIM_BITMAP = 0x00000080;
constexpr UINT MIIM_FTYPE = 0x00000100;

// Bitmaps of the frame menu of a maximised document window.
inline HBITMAP const HBMMENU_SYSTEM = reinterpret_cast<HBITMAP>(1);
inline HBITMAP const HBMMENU_MBAR_RESTORE = reinterpret_cast<HBITMAP>(2);
inline HBITMAP const HBMMENU_MBAR_MINIMIZE = reinterpret_cast<HBITMAP>(3);
inline HBITMAP const HBMMENU_MBAR_CLOSE = reinterpret_cast<HBITMAP>(5);

struct MENUITEMINFOA {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};

// TrackPopupMenu
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// System-menu commands beyond those of WinMessages.h.
constexpr WPARAM SC_MOUSEMENU = 0xF090;

constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;

// Menu handles are never reused: a destroyed menu's handle is simply invalid.
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu with every pop-up menu hanging from it.
BOOL DestroyMenu(HMENU menu);
// A menu bar of pop-ups from the module's 'MENU' resource (big-endian, as the resource
// compiler writes it): a 16-bit count of pop-ups, each a NUL-terminated title, a 16-bit
// count of items and per item a NUL-terminated text and a 32-bit command ("-" is a
// separator). Null when the resource is missing or its data is malformed.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
BOOL IsMenu(HMENU menu);

// With MF_POPUP the item's ID is the pop-up menu's handle; text is the item's text, or the
// bitmap handle with MF_BITMAP, or the item data with MF_OWNERDRAW.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text);
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text);
BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info);
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOA* info);
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info);
// RemoveMenu keeps an item's pop-up menu alive; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

// Both answer the previous state (MF_GRAYED/MF_DISABLED, MF_CHECKED), -1 when there is
// no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL HiliteMenuItem(HWND window, HMENU menu, UINT item, UINT flags);
int GetMenuItemCount(HMENU menu);
// -1 for an item that opens a pop-up menu or for no item.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// Copies at most capacity - 1 characters; with a null buffer answers the length.
int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int capacity, UINT flags);
// The item's flags; for an item that opens a pop-up menu the pop-up's item count is in
// the high byte. -1 when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

HMENU GetMenu(HWND window);
BOOL SetMenu(HWND window, HMENU menu);
BOOL DrawMenuBar(HWND window);
// Without revert, the window's own copy of the system menu, made on first use, which the
// program may change; with revert, the copy is destroyed and the standard one used again
// (the answer is then null).
HMENU GetSystemMenu(HWND window, BOOL revert);

// Shows the pop-up menu at the screen point and tracks it until an item is chosen or the
// menu is dismissed. With TPM_RETURNCMD the answer is the chosen item's ID (0 for none)
// and nothing is posted; otherwise the choice is posted to the window as WM_COMMAND.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND window,
                    const RECT* rect);
// The screen rectangle of an item (by position) of the window's menu bar or of a pop-up
// menu being shown; FALSE when the menu shows nowhere.
BOOL GetMenuItemRect(HWND window, HMENU menu, UINT item, RECT* rect);
// Ends the menu being tracked, as Escape would.
BOOL EndMenu();
