#include "winsys/api/WinDef.h"
#include "winsys/windows/WindowRecords.h"
