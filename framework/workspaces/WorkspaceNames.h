#pragma once
#include <cstdint>

class PointerList;
class RString;

// Names of the workspaces of a list (RWorkspaceDock items).
namespace WorkspaceNames {

// The largest number that follows the base (after blanks) in a name containing the base;
// 0 when none does.
int32_t HighestNumberAfter(const PointerList& workspaces, const RString& base);
// Appends ":1", then ":2", ... in place of the last, while a workspace has the name.
void MakeUniqueName(const PointerList& workspaces, RString& name);
bool Contains(const PointerList& workspaces, const RString& name);
// A name of exactly "-" would read as a separator line in the menu: it becomes an en dash.
void ProtectMenuText(RString& name);
// Drops the workspaces marked for another platform ('@' and not 'W') and the two-character
// mark of the others.
void StripPlatformPrefixes(PointerList& workspaces);

}  // namespace WorkspaceNames
