/*
 * Gives each test an empty temporary folder and points print output at it through a profile
 * string. The base SetUp runs before that string is written, and the base TearDown runs after the
 * folder is removed.
 */
#pragma once
#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/winsys/WinsysFixture.h"
#include "winsys/api/Windows.h"

// Each test prints into a fresh folder of its own, set as winsys's print folder.
class PrintFolderTest : public WinsysTest {
protected:
    void SetUp() override {
        WinsysTest::SetUp();
        char pattern[] = "/tmp/printXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        // The folder /tmp/printAb12Cd, for example, becomes C:\tmp\printAb12Cd.
        std::string win32 = "C:" + folder_;
        std::replace(win32.begin(), win32.end(), '/', '\\');
        WriteProfileStringA("winsys", "PrintFolder", win32.c_str());
    }
    void TearDown() override {
        std::system(("rm -rf " + folder_).c_str());
        WinsysTest::TearDown();
    }

    // The names in the folder, sorted, hidden ones included.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        DIR* dir = opendir(folder_.c_str());
        // If the folder cannot be opened, dir is null, the loop ends at once and the list stays
        // empty.
        while (dirent* entry = dir ? readdir(dir) : nullptr) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        if (dir) closedir(dir);
        // readdir promises no order, so the names are sorted to let a test compare them with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    std::string folder_;
};
