/*
 * Answers file-specification queries from one path string, without touching a disk. The name,
 * folder and extension are cut from path_ on each call, and the setters rebuild that string, so no
 * parts can fall out of step. Existence and the name length limit are plain fields that a test
 * sets.
 */
#pragma once
#include <string>

#include "foundation/files/FourCharCode.h"
#include "foundation/files/RFileSpec.h"

namespace test_support {

// A file specification that only holds a drive path in memory, with '\' separators: what
// the base class builds on, without a file system.
class MemoryFileSpec : public RFileSpec {
public:
    explicit MemoryFileSpec(const char* path = "", bool isFolder = false) {
        // During construction this virtual call reaches this class's own SetPath.
        SetPath(path, isFolder);
    }

    void SetPath(const char* path, bool isFolder) override {
        path_ = path;
        isFolder_ = isFolder;
    }
    void GetPath(RString& path) const override { path.AssignNulTerminated(path_.c_str()); }
    void GetFullPath(RString& path) const override { GetPath(path); }
    void GetName(RString& name) const override { name.AssignNulTerminated(Name().c_str()); }
    void GetFolderPath(RString& path) const override {
        // The folder keeps its trailing separator: C:\docs\a.txt gives C:\docs\.
        path.AssignNulTerminated(path_.substr(0, NameStart()).c_str());
    }
    void GetNameWithoutExtension(RString& name) const override {
        // Cuts at the last dot, so a.tar.gz gives a.tar; without a dot the whole name is returned.
        name.AssignNulTerminated(Name().substr(0, Name().rfind('.')).c_str());
    }
    void SetNameKeepExtension(const char* name) override {
        std::string own = Name();
        size_t dot = own.rfind('.');
        // The old extension is appended even if the new name has one: a.txt renamed to b.doc
        // becomes b.doc.txt.
        path_ = path_.substr(0, NameStart()) + name +
                (dot != std::string::npos ? own.substr(dot) : std::string());
    }
    void GetExtensionCode(uint32_t& code) const override {
        code = ExtensionCodeOfName(Name().c_str());
    }
    void SetExtensionCode(uint32_t code) override {
        char text[4];
        FourCharCodeToText(code, text);
        std::string name = Name();
        // Replaces what follows the last dot; a name without a dot gets the extension added.
        path_ = path_.substr(0, NameStart()) + name.substr(0, name.rfind('.')) + "." + text;
    }
    int32_t GetMaxNameLength() override { return maxNameLength; }
    bool Exists() override { return exists; }
    bool IsSameFile(const RFileSpec& other) const override {
        RString255 path;
        other.GetPath(path);
        // An exact text comparison: paths that differ in case count as different files.
        return path_ == path.GetBuffer();
    }

    const std::string& Path() const { return path_; }

    int32_t maxNameLength = 250;
    bool exists = false;

private:
    size_t NameStart() const {
        size_t slash = path_.rfind('\\');
        // With no separator the whole path is the name. In C:\docs\a.txt the last separator is at
        // 7, so the name starts at 8; a path ending in a separator has an empty name.
        return slash == std::string::npos ? 0 : slash + 1;
    }
    std::string Name() const { return path_.substr(NameStart()); }

    std::string path_;
};

}  // namespace test_support
