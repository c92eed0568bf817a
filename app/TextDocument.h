#pragma once
#include <cstdint>
#include <vector>

#include "framework/documents/RFileDocument.h"

// The program's document until the image and scene documents come: a file of any content,
// shown in a window of its own. It keeps the bytes after the page-setup block as they are
// and writes them back after the block.
class TextDocument final : public RFileDocument {
public:
    static constexpr uint32_t kTextType = 0x54455854;  // 'TEXT'
    static constexpr int16_t kWindowTemplate = 1000;

    explicit TextDocument(RFileSpec* file) : RFileDocument(file, kTextType) {}

    void OpenWindows() override;
    void ReadExtraPageSetup(RStream& stream, int32_t mode) override;
    void WriteExtraPageSetup(RStream& stream, bool copy) override;

    const std::vector<uint8_t>& GetContent() const { return content_; }

private:
    // Hands the content to the text page of each window.
    void ShowContent();

    std::vector<uint8_t> content_;
};
