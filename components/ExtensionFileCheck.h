#pragma once
#include <cstdint>
#include <string>

// Where extension libraries may come from. A library is trusted only when it is a regular
// ".so" file inside the extension folder (paths resolved, so that no link leads out), and
// when it and every folder from the extension folder down to it belong to this user (or to
// the system) and may be written by no one else: anything else would run code that
// someone else could have planted. Discovery checks each file before it reads it, and a
// library is checked again before it is loaded to run.

// A Win32 path; none is set at first, and then nothing is trusted.
void SetExtensionFolder(const char* path);
const std::string& GetExtensionFolder();

// The extension folder itself or a folder inside it, each folder on the way trusted.
bool IsTrustedExtensionFolder(const std::string& path);
bool IsTrustedLibrary(const std::string& path);
// The same checks with another folder as the root.
bool IsTrustedFolderUnder(const std::string& root, const std::string& path);
bool IsTrustedLibraryUnder(const std::string& root, const std::string& path);

// A descriptor closed when this goes.
class OwnedDescriptor {
public:
    OwnedDescriptor() = default;
    explicit OwnedDescriptor(int descriptor) : descriptor_(descriptor) {}
    OwnedDescriptor(OwnedDescriptor&& other) noexcept : descriptor_(other.Release()) {}
    OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept;
    ~OwnedDescriptor();

    int Get() const { return descriptor_; }

private:
    int Release();

    int descriptor_ = -1;
};

// A library opened for reading, closed when this goes; not open when a check failed.
class OpenedLibrary {
public:
    OpenedLibrary() = default;
    OpenedLibrary(int descriptor, int64_t size) : descriptor_(descriptor), size_(size) {}

    bool IsOpen() const { return descriptor_.Get() >= 0; }
    int Descriptor() const { return descriptor_.Get(); }
    int64_t Size() const { return size_; }

private:
    OwnedDescriptor descriptor_;
    int64_t size_ = 0;
};

// A trusted folder held open for a walk of its files; not open when a check failed.
struct TrustedFolder {
    OwnedDescriptor descriptor;
    bool IsOpen() const { return descriptor.Get() >= 0; }
};

// For a walk that checks many files of one folder: the folder is resolved and checked
// under the root once, and held open; then each file of it is opened by name relative to
// it, without resolving the folder again. The file's own checks (regular file, owner,
// mode) run on what was opened, never following a link, so a file put in its place after
// the check is never the one read. A link (the listing says which entries are) or a name
// that is no longer there gets the whole check of its path before it is opened.
TrustedFolder OpenTrustedFolderUnder(const std::string& root, const std::string& path);
OpenedLibrary OpenTrustedLibraryInFolder(const std::string& root, const TrustedFolder& folder,
                                         const std::string& name, bool isLink,
                                         const std::string& path);
