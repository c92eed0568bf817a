/*
 * Checks how GroupDroppedFiles sorts a list of files into groups. The kind comes from a hook that
 * reads the file's name, the type from a file class that returns what the test gave it, so the
 * result does not depend on files on disk.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/files/Win32FileSpec.h"
#include "platform/shell/DroppedFiles.h"

namespace {

// A file whose type the test gives.
class TypedFile : public RWinFileSpec {
public:
    TypedFile(const char* path, uint32_t type) : type_(type) { SetPath(path, false); }
    void GetFileType(uint32_t& type) const override { type = type_; }

private:
    uint32_t type_;
};

// Returns a copy, since the buffer belongs to the local string and ends with it.
std::string NameOf(RFileSpec* file) {
    RString255 name;
    file->GetName(name);
    return name.GetBuffer();
}

// Kind 'A' or 'B' from the first letter of the name.
int32_t KindByName(RFileSpec* file) {
    return NameOf(file)[0] == 'b' ? 'B' : 'A';
}

TEST(DroppedFiles, GroupedByKindInOrderThenByType) {
    GetFoundationHooks().shell.getOpenKind = KindByName;
    constexpr uint32_t T = 0x54000000, U = 0x55000000;
    std::vector<RFileSpec*> files = {new TypedFile("C:\\drop\\a1.scn", T),
                                     new TypedFile("C:\\drop\\b2.scn", T),
                                     new TypedFile("C:\\drop\\a3.txt", U)};
    // b2 is second in the list but comes last: both groups of kind 'A' go first, because a1 was
    // the first file.
    std::vector<DroppedFileGroup> groups = GroupDroppedFiles(files);
    ASSERT_EQ(groups.size(), 3u);
    struct Expected {
        int32_t kind;
        uint32_t type;
        const char* file;
    } expected[] = {{'A', T, "a1.scn"}, {'A', U, "a3.txt"}, {'B', T, "b2.scn"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(groups[i].kind, expected[i].kind) << i;
        EXPECT_EQ(groups[i].type, expected[i].type) << i;
        ASSERT_EQ(groups[i].files.size(), 1u) << i;
        EXPECT_EQ(NameOf(groups[i].files[0]), expected[i].file) << i;
    }
    // The test made the files and frees them through the groups, which hold the same pointers.
    for (DroppedFileGroup& group : groups)
        for (RFileSpec* file : group.files) delete file;
}

}  // namespace
