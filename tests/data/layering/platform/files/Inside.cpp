#include "winsys/api/WinFiles.h"
#include "winsys/control/FileMappings.h"
#include "winsys/kernel/PathMapping.h"
  #  include "Relative.h"
