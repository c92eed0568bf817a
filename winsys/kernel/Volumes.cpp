/*
 * Answers the Win32 questions about drives and volumes from the drive table and from what stat and
 * statvfs say of the mapped folder. The calls that take a root go through FindVolume first, which
 * turns the text into a POSIX folder and a copy of the drive's entry, or sets the last error for
 * them. The label is the only thing changed here, and it is written back through SetDriveLabel.
 * The two network calls return their error code directly instead of setting the last error.
 */
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstring>

#include "winsys/api/WinFiles.h"
#include "winsys/kernel/KernelSupport.h"
#include "winsys/kernel/PathMapping.h"

namespace {

constexpr DWORD kSectorBytes = 512;
constexpr size_t kLabelLimit = 32;
constexpr const char* kFileSystemName = "POSIX";

// Accepts "C:" and "C:\" but not "C:\x" or "C:/".
bool IsDriveRoot(const std::string& root) {
    char letter = root.empty() ? '\0' : root[0];
    bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    return isLetter && root.size() >= 2 && root[1] == ':' &&
           (root.size() == 2 || (root.size() == 3 && root[2] == '\\'));
}

// The volume a root names (null: the current folder's), with its drive when it has one;
// sets the last error and answers false when there is none.
bool FindVolume(LPCSTR root, std::string& folder, DriveMapping& drive) {
    std::string text = root != nullptr ? root : CurrentWin32Folder();
    // From a current folder such as "C:\a\b" the first three characters, "C:\", are the root.
    if (root == nullptr) text = text[0] == '\\' ? text : text.substr(0, 3);
    Win32Path path;
    bool isShare = text.size() > 2 && text[0] == '\\' && text[1] == '\\';
    // A share must parse with no components left: "\\srv\pub" and "\\srv\pub\" pass, "\\srv\pub\x"
    // does not.
    if (!IsDriveRoot(text) && !(isShare && ParseWin32Path(text.c_str(), path) == ERROR_SUCCESS &&
                                path.components.empty()))
        return FailWith(ERROR_INVALID_NAME);
    // For a share the entry stays like this, with no label and type 0. That is DRIVE_UNKNOWN,
    // which GetDriveTypeA reports as DRIVE_REMOTE.
    drive = DriveMapping{};
    if (!isShare && !FindDrive(text[0], drive)) return FailWith(ERROR_PATH_NOT_FOUND);
    if (isShare && !Resolve(text.c_str(), folder)) return false;
    if (!isShare) folder = drive.folder;
    struct stat info;
    // The folder may have disappeared since it was mapped, so it is checked at each call.
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return FailWith(ERROR_PATH_NOT_FOUND);
    return true;
}

// A count beyond 32 bits becomes the largest DWORD instead of wrapping, which would turn
// 0x100000001 into 1.
DWORD Saturated(uint64_t value) {
    return value > 0xFFFFFFFFULL ? 0xFFFFFFFFU : static_cast<DWORD>(value);
}

// A null buffer means that the text is not wanted and counts as success. size includes the final
// null, and a short buffer is left untouched.
bool CopyText(const std::string& text, LPSTR buffer, DWORD size) {
    if (buffer == nullptr) return true;
    if (text.size() + 1 > size) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

DWORD GetLogicalDrives() {
    DWORD drives = 0;
    DriveMapping drive;
    // Bit 0 is A:, so a table with only C: and Z: gives 0x02000004.
    for (int i = 0; i < 26; ++i)
        if (FindDrive(static_cast<char>('A' + i), drive)) drives |= DWORD{1} << i;
    return drives;
}

UINT GetDriveTypeA(LPCSTR root) {
    std::string folder;
    DriveMapping drive;
    if (!FindVolume(root, folder, drive)) return DRIVE_NO_ROOT_DIR;
    return drive.type != DRIVE_UNKNOWN ? drive.type : DRIVE_REMOTE;
}

BOOL GetVolumeInformationA(LPCSTR root, LPSTR volumeName, DWORD volumeNameSize, DWORD* serialNumber,
                           DWORD* maxComponentLength, DWORD* fileSystemFlags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize) {
    std::string folder;
    DriveMapping drive;
    struct statvfs info;
    if (!FindVolume(root, folder, drive)) return FALSE;
    if (::statvfs(folder.c_str(), &info) != 0) return FailWithErrno(folder);
    // The texts come first, so a short buffer fails before any of the numbers is written.
    if (!CopyText(drive.label, volumeName, volumeNameSize) ||
        !CopyText(kFileSystemName, fileSystemName, fileSystemNameSize))
        return FailWith(ERROR_INSUFFICIENT_BUFFER);
    if (serialNumber != nullptr) *serialNumber = static_cast<DWORD>(info.f_fsid);
    if (maxComponentLength != nullptr) *maxComponentLength = Saturated(info.f_namemax);
    if (fileSystemFlags != nullptr) *fileSystemFlags = FS_CASE_IS_PRESERVED;
    return TRUE;
}

BOOL SetVolumeLabelA(LPCSTR root, LPCSTR label) {
    std::string folder, text = label != nullptr ? label : "";
    DriveMapping drive;
    if (!FindVolume(root, folder, drive)) return FALSE;
    // FindVolume accepts null and shares too, but a label belongs to a drive letter, so both are
    // refused here.
    if (root == nullptr || !IsDriveRoot(root)) return FailWith(ERROR_INVALID_NAME);
    // An empty text removes the label. It needs its own test because IsValidWin32Name refuses
    // empty names.
    if (text.size() > kLabelLimit || !(text.empty() || IsValidWin32Name(text)))
        return FailWith(ERROR_INVALID_NAME);
    SetDriveLabel(root[0], text);
    return TRUE;
}

BOOL GetDiskFreeSpaceA(LPCSTR root, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                       DWORD* freeClusters, DWORD* totalClusters) {
    std::string folder;
    DriveMapping drive;
    struct statvfs info;
    if (!FindVolume(root, folder, drive)) return FALSE;
    if (::statvfs(folder.c_str(), &info) != 0) return FailWithErrno(folder);
    // f_frsize is the unit in which statvfs counts blocks, so the block counts serve as cluster
    // counts. 4096 bytes give 8 sectors of 512; a unit of 256 gives one sector of 256.
    uint64_t clusterBytes = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    DWORD sectorBytes = clusterBytes >= kSectorBytes ? kSectorBytes : Saturated(clusterBytes);
    // Also keeps the division below from dividing by zero.
    if (sectorBytes == 0) return FailWith(ERROR_INVALID_DRIVE);
    if (sectorsPerCluster != nullptr) *sectorsPerCluster = Saturated(clusterBytes / sectorBytes);
    if (bytesPerSector != nullptr) *bytesPerSector = sectorBytes;
    // f_bavail leaves out the blocks reserved for privileged users.
    if (freeClusters != nullptr) *freeClusters = Saturated(info.f_bavail);
    if (totalClusters != nullptr) *totalClusters = Saturated(info.f_blocks);
    return TRUE;
}

DWORD WNetGetConnectionA(LPCSTR localName, LPSTR remoteName, DWORD* length) {
    DriveMapping drive;
    // Only the form "X:" is accepted here, without the final "\" that IsDriveRoot would allow.
    if (localName == nullptr || !IsDriveRoot(localName) || std::strlen(localName) != 2)
        return ERROR_BAD_DEVICE;
    if (length == nullptr) return ERROR_INVALID_PARAMETER;
    if (!FindDrive(localName[0], drive) || drive.type != DRIVE_REMOTE) return ERROR_NOT_CONNECTED;
    // The length counts the final null: "\\srv\pub" needs 10. A null remoteName is the way to ask
    // for that size.
    if (remoteName == nullptr || drive.share.size() + 1 > *length) {
        *length = static_cast<DWORD>(drive.share.size() + 1);
        return ERROR_MORE_DATA;
    }
    std::memcpy(remoteName, drive.share.c_str(), drive.share.size() + 1);
    return NO_ERROR;
}

DWORD WNetAddConnection2A(NETRESOURCEA* resource, LPCSTR, LPCSTR, DWORD) {
    // A share named in a document or on the command line is never connected: only the
    // shares the user mounted and mapped are reached.
    return resource == nullptr ? ERROR_INVALID_PARAMETER : ERROR_BAD_NET_NAME;
}
