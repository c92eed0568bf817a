#include "foundation/memory/Memory.h"
#include "winsys/windows/WindowRecords.h"
