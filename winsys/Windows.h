#pragma once
// The whole system-services interface of winsys.
#include "winsys/ShellApi.h"
#include "winsys/WinBase.h"
#include "winsys/WinDef.h"
#include "winsys/WinFiles.h"
#include "winsys/WinUser.h"
