#pragma once
#include <cstdint>
#include <vector>

#include "winsys/api/WinCom.h"

// The resources that describe components and the host's interface versions, read from
// their bytes. Every reader raises -39 for a resource that ends before its fields; a
// length byte beyond its field is cut to the field.

// A component's description, from a 'Comp' or 'COMP' resource of a companion file or a
// "COMP" resource inside a library. Texts are NUL-terminated and cut to their fields.
struct ComponentDescription {
    uint32_t family = 0;
    uint32_t component = 0;
    char name[64] = {};
    char secondName[64] = {};
    char version[32] = {};
    char comment[256] = {};
    int32_t apiVersion = 0;
};

// 'Comp' and 'COMP' (432 bytes, big-endian); an old 'Comp' counts as API version 0.
ComponentDescription ParseComponentDescription(const uint8_t* data, int32_t size, bool oldForm);
// "COMP" inside a library: the two codes first character first, four NUL-terminated texts of
// at most 255 bytes (a longer one is cut there), then the API version little-endian.
ComponentDescription ParseLibraryDescription(const uint8_t* data, int32_t size);

// The interface and class identifiers of a COM component.
struct ComponentGUIDs {
    GUID interfaceID{};
    GUID classID{};
};
// 'GUID' of a companion file (fields big-endian) and "GUID" inside a library (as Windows
// keeps them, little-endian); 32 bytes.
ComponentGUIDs ParseCompanionGUIDs(const uint8_t* data, int32_t size);
ComponentGUIDs ParseLibraryGUIDs(const uint8_t* data, int32_t size);

// 'APIL': the lowest API version that the host accepts for each family it knows.
struct HostApiEntry {
    uint32_t family = 0;
    int32_t lowestVersion = 0;
};
using HostApiTable = std::vector<HostApiEntry>;
HostApiTable ParseHostApiTable(const uint8_t* data, int32_t size);
// 'APIV': the highest component API version that the host accepts.
int32_t ParseHostApiVersion(const uint8_t* data, int32_t size);

// 'reqX': entries of 12 bytes, as many as fit (a shorter rest is ignored).
struct RequiredComponentEntry {
    uint32_t family = 0;
    uint32_t component = 0;
    uint32_t required = 0;
};
std::vector<RequiredComponentEntry> ParseRequiredComponents(const uint8_t* data, int32_t size);
