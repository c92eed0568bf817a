#pragma once
#include <cstdint>
#include <vector>

#include "components/ComponentResources.h"

// Extension discovery: at start-up every extension file of the extension folder (the
// program's folder and string list 9950, item 1) describes its components, which are
// checked against the interface versions of the host ('APIL' and 'APIV' 1000) and
// registered in their families. No extension code runs: descriptions come from the
// companion resource file ('Comp' and 'COMP' with their 'Cmpp', 'GUID' and 'Modu'), or,
// without one, from the "COMP", "GUID" and "Cmpp" resources read from the library's file.
//
// Only trusted files are read (ExtensionFileCheck.h); a file whose descriptions are
// malformed or name an unknown family is left, with what it registered before, and
// discovery goes on with the next file.

using RequiredComponentList = std::vector<RequiredComponentEntry>;

// 0 accepted; 1 the family is not in the table or the component is newer than the host;
// -1 the component is older than its family's entry.
int16_t CheckComponentVersion(int32_t apiVersion, uint32_t family, const HostApiTable& table,
                              int32_t hostVersion);

// With a filter, only the components it names (whatever their flag) are registered, and
// only files holding such components show their status text. -5 without a registry or
// without 'APIL' or 'APIV' 1000.
void DiscoverExtensions(const RequiredComponentList* filter);

// From 'reqX' 1000 along the resource chain; -5 when it is missing.
RequiredComponentList ReadRequiredComponents();
// Whether every entry flagged as required names a registered component; takes the list.
bool CheckRequiredComponents(RequiredComponentList list);
