/*
 * Works out volume roots, the scratch folder, drive names and the drive form of network paths.
 * Drives are numbered 1 to 26 and probed through their root, such as "c:\"; the CD-ROM test and
 * the network mapping go through that range in order. Nothing is kept here between calls, but
 * mapping a network path can connect a new drive.
 */
#include "platform/files/Win32Volumes.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/strings/FixedStrings.h"
#include "winsys/api/WinFiles.h"
#include "winsys/api/WinsysPaths.h"

namespace {

constexpr const char* kTempFolderName = "KVDTEMP";

std::string RootOf(const char* path) {
    // The bound of two keeps a shorter path from being read past its end; an empty path gives "\"
    // alone.
    return std::string(path, strnlen(path, 2)) + "\\";
}

std::string DriveRoot(int32_t drive) {
    // The letter is lower case because IsOnCDROMDrive compares this root exactly with a lowered
    // one.
    return std::string(1, static_cast<char>('a' + drive - 1)) + ":\\";
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string SystemTempFolder() {
    char folder[MAX_PATH];
    DWORD length = GetTempPathA(sizeof folder, folder);
    // When the buffer is too small the call answers the size it needs, so a length that reaches
    // the buffer's size counts as a failure too.
    return length > 0 && length < sizeof folder ? std::string(folder) : std::string();
}

}  // namespace

void GetVolumeRootPath(const char* path, RString& root) {
    root.AssignNulTerminated(RootOf(path).c_str());
}

void GetTempFolderPath(const char* path, RString& folder) {
    std::string root = RootOf(path);
    std::string system = SystemTempFolder();
    bool onSystemVolume = !system.empty() && NamesEqualIgnoringCase(RootOf(system.c_str()), root);
    // The folder keeps the program's scratch files: one folder per user, and a folder
    // someone else could read or change, or a link in its place, is not taken.
    std::string temp = (onSystemVolume ? system : root) + kTempFolderName + "-" +
                       std::to_string(::geteuid()) + "\\";
    if (EnsurePrivateFolder(temp.c_str()) != ERROR_SUCCESS) {
        // Should RaiseFailure come back, the return leaves folder as the caller passed it.
        RaiseFailure(kFailIO, 0);
        return;
    }
    folder.AssignNulTerminated(temp.c_str());
}

int32_t GetFixedDriveName(int32_t drive, RString& name) {
    if (drive < 1 || drive > 26) return 1;
    std::string root = DriveRoot(drive);
    if (GetDriveTypeA(root.c_str()) != DRIVE_FIXED) {
        name.AssignNulTerminated(
            (std::string(1, static_cast<char>('A' + drive - 1)) + ":").c_str());
        return 0;
    }
    char label[MAX_PATH] = {};
    std::string text = root.substr(0, 2);
    if (GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr,
                              0)) {
        std::string lower = Lower(label);
        // Only the last "." goes: on drive 3 the label "My.Disk.1" gives "c:my.disk1".
        size_t dot = lower.rfind('.');
        if (dot != std::string::npos) lower.erase(dot, 1);
        text += lower;
    }
    name.AssignNulTerminated(text.c_str());
    return 2;
}

bool IsOnCDROMDrive(const char* path) {
    std::string root = Lower(RootOf(path));
    for (int32_t drive = 1; drive <= 26; ++drive) {
        std::string candidate = DriveRoot(drive);
        if (GetDriveTypeA(candidate.c_str()) == DRIVE_CDROM && candidate == root) return true;
    }
    return false;
}

bool IsNetworkPath(const char* text) {
    return text[0] == '\\' && text[1] == '\\';
}

bool MapNetworkPathToDrive(const char* networkPath, RString& path) {
    std::string text = networkPath;
    size_t serverEnd = text.find('\\', 2);
    if (!IsNetworkPath(networkPath) || serverEnd == std::string::npos) return false;
    // Without a "\" after the share name, the whole text names the share.
    size_t shareEnd = text.find('\\', serverEnd + 1);
    // For "\\srv\pub\a\b" the connection is "\\srv\pub" and the rest "a\b"; with drive "z:" the
    // result is "z:\a\b".
    std::string connection = text.substr(0, shareEnd);
    std::string rest = shareEnd == std::string::npos ? "" : text.substr(shareEnd + 1);
    std::string free, match;
    for (int32_t drive = 1; drive <= 26; ++drive) {
        std::string root = DriveRoot(drive);
        UINT type = GetDriveTypeA(root.c_str());
        // Each unused letter replaces the one before, so the highest is left for a new connection.
        if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR) free = root.substr(0, 2);
        if (type != DRIVE_REMOTE) continue;
        char remote[MAX_PATH];
        // Set again for each drive, since the call can overwrite it with the size it needs.
        DWORD length = sizeof remote;
        if (WNetGetConnectionA(root.substr(0, 2).c_str(), remote, &length) == NO_ERROR &&
            NamesEqualIgnoringCase(remote, connection))
            match = root.substr(0, 2);
    }
    if (match.empty() && free.empty()) return false;
    // A new connection is tried only when no drive already has the share.
    if (match.empty()) {
        NETRESOURCEA resource{};
        resource.dwType = RESOURCETYPE_DISK;
        resource.lpLocalName = free.data();
        resource.lpRemoteName = connection.data();
        if (WNetAddConnection2A(&resource, nullptr, nullptr, 0) != NO_ERROR) return false;
        match = free;
    }
    path.AssignNulTerminated((match + "\\" + rest).c_str());
    return true;
}

void RemoveBackslashesAndBlanks(char* text) {
    // Writing never gets ahead of reading, so one buffer is enough: "C:\My Docs" becomes
    // "C:MyDocs".
    char* to = text;
    for (const char* from = text; *from != '\0'; ++from)
        if (*from != '\\' && *from != ' ') *to++ = *from;
    *to = '\0';
}
