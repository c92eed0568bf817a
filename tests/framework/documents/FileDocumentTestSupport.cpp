/*
 * Puts real files under document tests: a scratch directory on disk, paths to it in Win32 form,
 * and a text document that records how it was read. SetUp makes the directory and the factory for
 * file specifications. SpecOf and OpenDocument then rely on both, so they work only after SetUp.
 * WriteFile and ReadFile go around the framework through standard streams, which lets a test
 * compare what a document wrote with the bytes on disk.
 */
#include "tests/framework/documents/FileDocumentTestSupport.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/failure/Failure.h"
#include "foundation/streams/RStream.h"

namespace documents_test {

// Takes the rest of the stream in pieces of up to 64 bytes, so 150 bytes arrive as 64, 64 and 22.
// Old content is dropped first, and an empty rest leaves it empty.
void TextDocument::ReadExtraPageSetup(RStream& stream, int32_t) {
    content.clear();
    char buffer[64];
    for (;;) {
        stream.Read(buffer, sizeof buffer);
        if (stream.GetLastCount() <= 0) break;
        content.append(buffer, static_cast<size_t>(stream.GetLastCount()));
        if (stream.AtEnd()) break;
    }
}

void TextDocument::WriteExtraPageSetup(RStream& stream, bool) {
    stream.Write(content.data(), static_cast<int32_t>(content.size()));
    // The failure comes after the write, so the stream has already taken the content when the
    // caller sees the error.
    if (failWhileWriting) RaiseFailure(kFailIO, 0);
}

void TextDocument::ReadPageSetup(RStream& stream, uint32_t type, int32_t mode) {
    streamReads.push_back(type);
    RFileDocument::ReadPageSetup(stream, type, mode);
}

void FileDocumentTest::SetUp() {
    DocumentTest::SetUp();
    char pattern[] = "/tmp/velmora-documents-XXXXXX";
    // mkdtemp replaces the X characters in place, which is why the pattern is a writable array and
    // is read again below.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = std::string(pattern) + "/";
    // The count is static and outlives a test, so it is set again here: 1048576 sectors of 512
    // bytes, or 512 MiB.
    ScriptedVolumeSpec::freeSectors = 1u << 20;
    application.fileSpecMaker = [] { return static_cast<RFileSpec*>(new ScriptedVolumeSpec); };
}

void FileDocumentTest::TearDown() {
    DocumentTest::TearDown();
    std::filesystem::remove_all(folder_);
}

std::string FileDocumentTest::PathOf(const std::string& name) const {
    std::string path = "C:" + folder_ + name;
    // With folder_ "/tmp/x/" and the name "a.txt" the result is "C:\tmp\x\a.txt".
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

void FileDocumentTest::WriteFile(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the method returns.
    std::ofstream(folder_ + name, std::ios::binary) << bytes;
}

std::string FileDocumentTest::ReadFile(const std::string& name) const {
    std::ifstream in(folder_ + name, std::ios::binary);
    std::stringstream bytes;
    // A file that is absent gives an empty string, the same as an empty file.
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> FileDocumentTest::ListFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order; sorting lets tests compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
}

RFileSpec* FileDocumentTest::SpecOf(const std::string& name) {
    RFileSpec* file = application.MakeFileSpec(0);
    file->SetPath(PathOf(name).c_str(), false);
    return file;
}

TextDocument* FileDocumentTest::OpenDocument(const std::string& name, uint32_t type) {
    auto* document = new TextDocument(SpecOf(name), type);
    document->ReadDocument(type, 0);
    return document;
}

}  // namespace documents_test
