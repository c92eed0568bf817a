#pragma once
// The whole system-services interface of winsys.
#include "winsys/api/CommDlg.h"
#include "winsys/api/ShellApi.h"
#include "winsys/api/WinIcons.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinClipboard.h"
#include "winsys/api/WinDef.h"
#include "winsys/api/WinFiles.h"
#include "winsys/api/WinMenus.h"
#include "winsys/api/WinMemory.h"
#include "winsys/api/WinPrint.h"
#include "winsys/api/WinProfile.h"
#include "winsys/api/WinUser.h"
