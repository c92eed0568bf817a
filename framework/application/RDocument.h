#pragma once
// Views reach their document through the application's header.
#include "framework/documents/RDocument.h"
