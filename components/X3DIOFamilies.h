#pragma once
#include <cstdint>

class TComponentRegistry;

inline constexpr uint32_t kX3DImporterFamily = 0x3344696E;  // '3Din'
inline constexpr uint32_t kX3DExporterFamily = 0x33446F75;  // '3Dou'

// Registers the 3D importers '3Din' and exporters '3Dou', named by items 9 and 10 of
// 'STR#' 5110, with no default component and no wrap function. Part of the component
// layer's registerFamilies step, before the extension files are discovered.
void RegisterX3DIOFamilies(TComponentRegistry& registry);
