/*
 * Keeps WIN.INI settings as sections of keys in memory, compared without regard to letter case.
 * The first access through Settings fills in the default printer's entries; later reads and writes
 * use that map alone, so a written value lasts until a reset or the end of the process.
 * ResetProfile only drops the loaded mark, and the next access clears and refills the map.
 */
#include "winsys/kernel/Profile.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "winsys/api/WinBase.h"
#include "winsys/api/WinProfile.h"
#include "winsys/api/WinsysPaths.h"
#include "winsys/printing/PrinterDrivers.h"

namespace {

struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        // tolower needs a value in the range of unsigned char, hence the casts.
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return std::tolower(uint8_t(x)) < std::tolower(uint8_t(y)); });
    }
};

using Section = std::map<std::string, std::string, CaseLess>;
std::map<std::string, Section, CaseLess> winIni;
bool loaded = false;

std::map<std::string, Section, CaseLess>& Settings() {
    if (!loaded) {
        winIni.clear();
        winIni["windows"]["device"] = DefaultPrinterDevice();
        winIni["devices"][DefaultPrinterName()] = std::string(kOwnDriver) + ",FILE:";
        loaded = true;
    }
    return winIni;
}

constexpr char kSystemFolder[] = "C:\\WINDOWS\\SYSTEM";

}  // namespace

std::string ProfileValue(const char* section, const char* key) {
    auto& settings = Settings();
    auto found = settings.find(section);
    if (found == settings.end()) return {};
    auto entry = found->second.find(key);
    return entry != found->second.end() ? entry->second : std::string{};
}

DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size) {
    if (!section || !key || !buffer || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& settings = Settings();
    auto found = settings.find(section);
    std::string value = defaultValue ? defaultValue : "";
    if (found != settings.end()) {
        auto entry = found->second.find(key);
        if (entry != found->second.end()) value = entry->second;
    }
    // One byte is kept for the final null: a value of 10 characters in a buffer of 4 is cut to 3,
    // and 3 is returned.
    size_t length = std::min<size_t>(value.size(), size - 1);
    std::memcpy(buffer, value.data(), length);
    buffer[length] = 0;
    return static_cast<DWORD>(length);
}

// A null key removes the whole section and a null value removes the one key. Removing what is
// absent succeeds as well.
BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
    if (!section) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& settings = Settings();
    if (!key) {
        settings.erase(section);
    } else if (!value) {
        auto found = settings.find(section);
        if (found != settings.end()) found->second.erase(key);
    } else {
        settings[section][key] = value;
    }
    return TRUE;
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
    UINT length = sizeof(kSystemFolder) - 1;
    // The folder has 17 characters, so a size of 17 copies nothing and returns 18, the size
    // needed, while 18 copies it and returns 17.
    if (!buffer || size <= length) return length + 1;
    std::memcpy(buffer, kSystemFolder, length + 1);
    return length;
}

void ResetProfile() {
    loaded = false;
}
