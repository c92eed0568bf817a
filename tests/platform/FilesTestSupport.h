/*
 * Gives each test a folder of its own on disk, with helpers that store, load and look for files by
 * plain system and stream calls, independently of the file classes under test.
 */
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/StringTestSupport.h"

namespace test_support {

// A fresh folder under /tmp for each test, removed afterwards.
class TemporaryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/filespecXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // Permissions are restored first, since rm cannot empty a folder that lacks write
        // permission.
        std::system(("chmod -R u+rwx " + folder_ + " && rm -rf " + folder_).c_str());
    }

    // The absolute path of a name inside the folder.
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    void Store(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Load(const std::string& name) const {
        std::ostringstream bytes;
        // A missing file gives an empty string, just like an empty file; Present tells them apart.
        bytes << std::ifstream(Path(name), std::ios::binary).rdbuf();
        return bytes.str();
    }
    bool Present(const std::string& name) const {
        struct stat info;
        return ::stat(Path(name).c_str(), &info) == 0;
    }
    void MakeFolder(const std::string& name) const { ::mkdir(Path(name).c_str(), 0777); }

    std::string folder_;
};

}  // namespace test_support
