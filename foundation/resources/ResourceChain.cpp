/*
 * Keeps the process-wide table of open resource files, their numbers and the file at which lookups
 * start. Opening a file numbers it and enters it in the table but does not make it current.
 * Deleting it takes it out again, because its destructor calls LeaveResourceFileChain.
 * CurrentResourceFileScope keeps a file's number beside the pointer and compares both before
 * making the file current again.
 */
#include "foundation/resources/ResourceChain.h"

#include <string>

#include "foundation/containers/ElementArray.h"
#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/strings/FixedStrings.h"

namespace {

struct OpenFile {
    RResourceFile* file;
    int16_t number;
};

ElementArray& OpenFiles() {
    static ElementArray table(sizeof(OpenFile));
    return table;
}

OpenFile* OpenFileAt(int32_t index) {
    return static_cast<OpenFile*>(OpenFiles().SafeAt(index));
}

RResourceFile* gCurrentResourceFile = nullptr;
uint16_t gLastFileNumber = 0;

}  // namespace

RResourceFile* OpenResourceFile(const char* path) {
    auto* file = new RResourceFile(path);
    if (file->HasFailed()) {
        delete file;
        return nullptr;
    }
    file->fileNumber_ = static_cast<int16_t>(++gLastFileNumber);
    // The table holds its own copy of the number, which RenumberResourceFile has to change along
    // with the file's.
    OpenFile entry{file, file->fileNumber_};
    OpenFiles().InsertFirst(&entry);
    return file;
}

RResourceFile* OpenResourceFileOfSpec(const RFileSpec& file) {
    std::string path;
    if (!GetFoundationHooks().files.openablePath(file, &path)) RaiseFailure(kFailFileNotFound, 0);
    return OpenResourceFile(path.c_str());
}

void CloseResourceFile(RResourceFile* file) {
    delete file;
}

RResourceFile* FindResourceFileByNumber(int16_t number) {
    for (int32_t i = 1; i <= OpenFiles().Count(); ++i) {
        if (OpenFileAt(i)->number == number) return OpenFileAt(i)->file;
    }
    return nullptr;
}

void RenumberResourceFile(RResourceFile* file, int16_t number) {
    if (file == nullptr || number <= 0 || number == file->fileNumber_) return;
    // While an earlier opening is still open, the number stays its.
    if (FindResourceFileByNumber(number) != nullptr) return;
    for (int32_t i = 1; i <= OpenFiles().Count(); ++i)
        if (OpenFileAt(i)->file == file) OpenFileAt(i)->number = number;
    // Numbers above 32767 are stored as negative, hence the cast. A file that drew 5 and takes
    // back 2 leaves the counter at 4, so the next opening draws 5 again. The test needs the old
    // number and so comes before the assignment.
    if (static_cast<uint16_t>(file->fileNumber_) == gLastFileNumber) --gLastFileNumber;
    file->fileNumber_ = number;
}

// The closing file must still be intact here, as its next file is read.
void LeaveResourceFileChain(RResourceFile* file) {
    if (gCurrentResourceFile == file) gCurrentResourceFile = nullptr;
    // Going from the end keeps the indexes still to be visited valid after RemoveAt.
    for (int32_t i = OpenFiles().Count(); i >= 1; --i) {
        RResourceFile* other = OpenFileAt(i)->file;
        if (other == file)
            OpenFiles().RemoveAt(i);
        else if (other->GetNextFile() == file)
            other->SetNextFile(file->GetNextFile());
    }
}

RResourceFile* GetCurrentResourceFile() {
    return gCurrentResourceFile;
}

void SetCurrentResourceFile(RResourceFile* file) {
    gCurrentResourceFile = file;
}

RResourceHandle* GetResource(uint32_t type, int16_t id) {
    return gCurrentResourceFile != nullptr ? gCurrentResourceFile->GetResourceInChain(type, id)
                                           : nullptr;
}

RResourceHandle* GetIndexedResource(uint32_t type, int32_t index) {
    return gCurrentResourceFile != nullptr ? gCurrentResourceFile->GetIndexedResource(type, index)
                                           : nullptr;
}

int32_t CountResources(uint32_t type) {
    return gCurrentResourceFile != nullptr ? gCurrentResourceFile->CountResources(type) : 0;
}

// The number is read now, while the file is open; the destructor can no longer ask a file that has
// been deleted.
CurrentResourceFileScope::CurrentResourceFileScope(RResourceFile* file)
    : saved_(gCurrentResourceFile), savedNumber_(saved_ != nullptr ? saved_->GetFileNumber() : 0) {
    gCurrentResourceFile = file;
}

// saved_ is compared but not followed, as it may point to a deleted file. The number helps tell
// that file from a later one at the same address.
CurrentResourceFileScope::~CurrentResourceFileScope() {
    // A number names the file only while it is open; a closed one is not brought back.
    gCurrentResourceFile =
        saved_ != nullptr && FindResourceFileByNumber(savedNumber_) == saved_ ? saved_ : nullptr;
}
