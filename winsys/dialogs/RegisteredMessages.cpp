#include <strings.h>

#include <string>
#include <vector>

#include "winsys/api/WinDialogs.h"

namespace {

constexpr UINT kFirstRegistered = 0xC000;

// Registered names live as long as the process: numbers stay valid across resets, as the
// programs that keep them in static variables expect.
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

UINT RegisterWindowMessageA(LPCSTR name) {
    if (name == nullptr || name[0] == '\0') return 0;
    std::vector<std::string>& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), name) == 0) return kFirstRegistered + static_cast<UINT>(i);
    names.emplace_back(name);
    return kFirstRegistered + static_cast<UINT>(names.size() - 1);
}
