/*
 * Keeps workspace names distinct and fit for the menu, and strips the platform marks from a list.
 * Names are compared byte by byte through views that borrow the string's buffer, so a view must
 * not be used once its string changes.
 */
#include "framework/workspaces/WorkspaceNames.h"

#include <string>
#include <string_view>

#include "foundation/containers/PointerList.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/workspaces/RWorkspaceDock.h"

namespace WorkspaceNames {

namespace {

std::string_view View(const RString& text) {
    return std::string_view(text.GetBuffer(), static_cast<size_t>(text.GetByteLength()));
}

RWorkspaceDock* At(const PointerList& workspaces, int32_t index) {
    return static_cast<RWorkspaceDock*>(workspaces.At(index));
}

// Digits stop counting once the number reaches this limit, so it has at most nine digits and
// cannot overflow 32 bits.
constexpr int32_t kNumberLimit = 100000000;

}  // namespace

int32_t HighestNumberAfter(const PointerList& workspaces, const RString& base) {
    const std::string_view prefix = View(base);
    int32_t highest = 0;
    for (int32_t i = 1; i <= workspaces.Count(); ++i) {
        const std::string_view name = View(At(workspaces, i)->name);
        if (name.find(prefix) == std::string_view::npos) continue;
        size_t position = prefix.size();
        while (position < name.size() && name[position] == ' ') ++position;
        if (position >= name.size() || name[position] < '0' || name[position] > '9') continue;
        int32_t number = 0;
        for (; position < name.size() && name[position] >= '0' && name[position] <= '9'; ++position)
            if (number < kNumberLimit) number = number * 10 + (name[position] - '0');
        if (number > highest) highest = number;
    }
    return highest;
}

bool Contains(const PointerList& workspaces, const RString& name) {
    for (int32_t i = 1; i <= workspaces.Count(); ++i)
        if (View(At(workspaces, i)->name) == View(name)) return true;
    return false;
}

void MakeUniqueName(const PointerList& workspaces, RString& name) {
    // A copy, since name is overwritten below: each try starts from the original text, giving
    // "A:1" and then "A:2", not "A:1:2".
    const std::string base(View(name));
    for (int32_t suffix = 1; Contains(workspaces, name); ++suffix) {
        // The base is cut so that the number always fits the name's capacity.
        const std::string number = ":" + std::to_string(suffix);
        const size_t room = static_cast<size_t>(RWorkspaceDock::kNameCapacity) - number.size();
        const std::string candidate = base.substr(0, room) + number;
        name.AssignBytes(candidate.data(), static_cast<int32_t>(candidate.size()));
    }
}

void ProtectMenuText(RString& name) {
    if (View(name) == "-") name.SetCharAt(0x96, 0);
}

// Run this once per list, as each call cuts two more characters from the names that stay. "@WMain"
// becomes "Main", a one-character name becomes empty, and "@XMain" is removed and its workspace
// deleted.
void StripPlatformPrefixes(PointerList& workspaces) {
    // Backwards, so that a removal does not shift the items still to be visited.
    for (int32_t i = workspaces.Count(); i >= 1; --i) {
        RWorkspaceDock* workspace = At(workspaces, i);
        const std::string_view name = View(workspace->name);
        if (name.size() >= 2 && name[0] == '@' && name[1] != 'W') {
            workspaces.RemoveAt(i);
            delete workspace;
        } else {
            workspace->name.Delete(1, name.size() < 2 ? static_cast<int32_t>(name.size()) : 2);
        }
    }
}

}  // namespace WorkspaceNames
