#pragma once
#include "foundation/clipboard/RPlatformClipboard.h"
#include "foundation/containers/ElementArray.h"
#include "winsys/api/Windows.h"

// The system clipboard, always opened for the frame window. 'WMF ' travels as a metafile
// picture, a registered type as its registered format, every other type as text. 'WMF '
// data as the program holds them: a 16-byte picture header (mapping mode, width, height,
// a handle field; 32 bits each) followed by the metafile's bytes.
class RWinClipboard : public RPlatformClipboard {
public:
    static constexpr uint32_t kMetafileType = 0x574D4620;  // 'WMF '
    static constexpr int32_t kPictureHeaderSize = 16;

    RWinClipboard();
    ~RWinClipboard() override;

    void Clear() override;
    bool IsAvailable() override { return true; }
    bool HasData(uint32_t type) override;
    void GetPreferredType(uint32_t* type) override { *type = kMetafileType; }
    void PutData(uint32_t type, const void* data, int32_t size) override;
    void GetData(uint32_t type, void** data, int32_t* size) override;
    void ReleaseData() override;
    void RegisterType(uint32_t type, const char* name) override;

    UINT FormatOfType(uint32_t type) const;

private:
    HGLOBAL NewPictureBlock(const uint8_t* data, int32_t size);

    HGLOBAL heldData_ = nullptr;
    ElementArray types_;
};

// A new clipboard with no registered types; null when out of memory.
RPlatformClipboard* NewWinClipboard();
