#pragma once
#include "winsys/api/WinCom.h"

// The class of the AVI file handler, as the registry names it under HKEY_CLASSES_ROOT
// "avifile\Extensions\AVI". Opening and saving take no other handler class.
extern const CLSID kAviFileHandlerClass;
extern const char kAviFileHandlerClassText[];
