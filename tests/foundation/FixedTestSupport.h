#pragma once
#include <cstdint>

#include "foundation/failure/Failure.h"
#include "tests/foundation/FailureTestHelpers.h"

namespace {}  // namespace
