#pragma once
#include <cstdint>

#include "foundation/utilities/ValueRecords.h"

// The component families of primitives and their renderers, and the components the
// program asks for by id.
inline constexpr uint32_t kPrimFamily = FourCharCode("prim");
inline constexpr uint32_t kMainPrimitiveFamily = FourCharCode("main");
inline constexpr uint32_t kPrimRendererFamily = FourCharCode("wmqP");
// The primitive renderer every primitive master makes, of family 'main'.
inline constexpr uint32_t kPrimitiveRendererID = FourCharCode("ver1");
inline constexpr uint32_t kDefaultPrimitive = FourCharCode("sp  ");
