#pragma once
#include <cstdint>

#include "foundation/utilities/ValueRecords.h"
#include "hostapi/GeometryRecords.h"
#include "hostapi/ShadingRecords.h"

class RStream;

// A UV space as tagged text: the block 'uvif' { 'id  ', 'min ', 'max ', 'wrpu', 'wrpv',
// 'flat', 'ofuv', 'prju', 'prjv', 'offs', 'prjx', 'prjy', 'prjz' }, written in that order.
// The reader takes the fields in any order up to the block's end and skips other tags; a
// field that is absent keeps the value the record held.
inline constexpr uint32_t kUVSpaceBlockTag = FourCharCode("uvif");

void WriteUVSpaceBlock(RStream& stream, const UVSpaceInfo& info);
// From the block's "{" on: its tag has been read.
void ReadUVSpaceBlock(RStream& stream, UVSpaceInfo* info);

// Shading sees the same 92 bytes as ShadingUVInfo: the id and the projection fields it
// does not use are its owner bytes.
ShadingUVInfo ToShadingUVInfo(const UVSpaceInfo& info);
UVSpaceInfo ToUVSpaceInfo(const ShadingUVInfo& info);
