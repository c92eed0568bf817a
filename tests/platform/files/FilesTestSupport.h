/*
 * Gives file tests a private scratch folder and short helpers to fill and inspect it. Setup clears
 * the drive and share mappings, makes the folder and keeps its name in a POSIX and a Win32 form.
 * Storing, loading and probing use the POSIX form directly on the host, so results of the Win32
 * layer are checked without going through that layer. The free functions turn a specification's
 * texts into std::string for comparison.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/StringTestSupport.h"
#include "foundation/files/RFileSpec.h"
#include "winsys/kernel/PathMapping.h"

namespace test_support {

// A fresh folder under /tmp for each test, removed afterwards, known to the program by
// its Win32 path (C:\tmp\...). Drive and share mappings start afresh.
class TemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFileMappings();
        char pattern[] = "/tmp/filespecXXXXXX";
        // mkdtemp overwrites the six X's in place, so pattern holds the real name only after this
        // call.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        win32Folder_ = "C:" + folder_;
        std::replace(win32Folder_.begin(), win32Folder_.end(), '/', '\\');
    }
    void TearDown() override {
        // Owner permissions come back first, because rm cannot empty a folder that a test left
        // without write permission.
        std::system(("chmod -R u+rwx " + folder_ + " && rm -rf " + folder_).c_str());
        ResetFileMappings();
    }

    // The POSIX and the Win32 path of a name inside the folder ("/" between components).
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    std::string Win(const std::string& name) const {
        std::string path = win32Folder_ + "\\" + name;
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }
    void Store(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    // A missing file reads as an empty text, just like an empty file; Present tells the two apart.
    std::string Load(const std::string& name) const {
        std::ostringstream bytes;
        bytes << std::ifstream(Path(name), std::ios::binary).rdbuf();
        return bytes.str();
    }
    bool Present(const std::string& name) const {
        struct stat info;
        return ::stat(Path(name).c_str(), &info) == 0;
    }
    void MakeFolder(const std::string& name) const { ::mkdir(Path(name).c_str(), 0777); }

    std::string folder_;
    std::string win32Folder_;
};

inline std::string PathOf(const RFileSpec& file) {
    RString255 path;
    file.GetPath(path);
    return path.GetBuffer();
}

inline std::string NameOf(const RFileSpec& file) {
    RString255 name;
    file.GetName(name);
    return name.GetBuffer();
}

inline std::string FolderOf(const RFileSpec& file) {
    RString255 path;
    file.GetFolderPath(path);
    return path.GetBuffer();
}

}  // namespace test_support
