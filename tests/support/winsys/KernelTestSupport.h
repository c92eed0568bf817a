#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "winsys/api/WinFiles.h"
#include "winsys/kernel/PathMapping.h"

// A fresh folder under /tmp for each test, removed afterwards, with its Win32 path
// (C:\tmp\...); drive and share mappings start afresh.
class KernelFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetFileMappings();
        char pattern[] = "/tmp/kernelXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        win32Folder_ = "C:" + folder_;
        std::replace(win32Folder_.begin(), win32Folder_.end(), '/', '\\');
    }
    void TearDown() override {
        std::system(("chmod -R u+rwx " + folder_ + " && rm -rf " + folder_).c_str());
        ResetFileMappings();
    }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    // The Win32 path of a name inside the folder ("/" between components).
    std::string Win(const std::string& name) const {
        std::string path = win32Folder_ + "\\" + name;
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }
    void Store(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Load(const std::string& name) const {
        std::ostringstream bytes;
        bytes << std::ifstream(Path(name), std::ios::binary).rdbuf();
        return bytes.str();
    }
    bool Present(const std::string& name) const {
        struct stat info;
        return ::lstat(Path(name).c_str(), &info) == 0;
    }
    void MakeFolder(const std::string& name) const { ::mkdir(Path(name).c_str(), 0777); }

    std::string folder_;
    std::string win32Folder_;
};

// Gives the process its current folder back at the end of a test that changes it.
class ScopedCurrentFolder {
public:
    ScopedCurrentFolder() {
        char folder[4096];
        if (::getcwd(folder, sizeof folder) != nullptr) saved_ = folder;
    }
    ~ScopedCurrentFolder() {
        if (!saved_.empty() && ::chdir(saved_.c_str()) == 0) ResetFileMappings();
    }

private:
    std::string saved_;
};

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (had_)
            ::setenv(name_.c_str(), old_.c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_;
};
