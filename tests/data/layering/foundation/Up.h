#include <vector>
#include "foundation/memory/Memory.h"
#include "platform/files/Win32FileSpec.h"
