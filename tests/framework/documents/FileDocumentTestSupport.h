#pragma once
#include <string>
#include <vector>

#include "framework/documents/RFileDocument.h"
#include "platform/files/Win32FileSpec.h"
#include "tests/framework/documents/DocumentTestSupport.h"

namespace documents_test {

inline constexpr uint32_t kTextType = 0x54585400;   // the type of ".txt" files
inline constexpr uint32_t kWholeType = 0x57484C00;  // ".whl" files: read and written whole

// A document whose content is the text after the page-setup block. It can fail while
// writing, after some of its bytes went out, and reads files of 'WHL ' whole.
class TextDocument : public RFileDocument {
public:
    using RFileDocument::RFileDocument;

    void ReadExtraPageSetup(RStream& stream, int32_t mode) override;
    void WriteExtraPageSetup(RStream& stream, bool copy) override;
    void ReadPageSetup(RStream& stream, uint32_t type, int32_t mode) override;
    bool WritesWholeFile(int32_t, uint32_t type) override { return type == kWholeType; }
    void ReadWholeDocument(RFileSpec*, uint32_t type) override { wholeReads.push_back(type); }
    int32_t EstimateSize(uint32_t) override { return estimate; }

    std::string content;
    bool failWhileWriting = false;
    int32_t estimate = 0;
    std::vector<uint32_t> streamReads;
    std::vector<uint32_t> wholeReads;
};

// A file specification whose volume has a set number of free 512-byte sectors.
class ScriptedVolumeSpec : public RWinFileSpec {
public:
    void GetFreeSectors(uint32_t& sectors) override { sectors = freeSectors; }
    void GetSectorSize(uint32_t& bytes) override { bytes = 512; }

    static inline uint32_t freeSectors = 1u << 20;
};

// Documents over files in a scratch folder of their own.
class FileDocumentTest : public DocumentTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The Win32 path of a name in the scratch folder.
    std::string PathOf(const std::string& name) const;
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;
    // The names in the scratch folder, sorted.
    std::vector<std::string> ListFolder() const;
    // A document read from the file of that name.
    TextDocument* OpenDocument(const std::string& name, uint32_t type = kTextType);
    RFileSpec* SpecOf(const std::string& name);

    std::string folder_;  // POSIX path, with a final "/"
};

}  // namespace documents_test
