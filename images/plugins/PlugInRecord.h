#pragma once
#include <cstdint>
#include <vector>

#include "foundation/strings/FixedStrings.h"
#include "hostapi/PlugInBlocks.h"

class FileTypeRecord;

// The longest name or category a record holds.
inline constexpr int32_t kPlugInNameLimit = 31;

// One entry of a plug-in file: where it lives, what it is called, and a copy of its
// 'PIMI' resource, whose kind-specific part answers what the entry can do. Every value is
// read from inside the copy: a field beyond its end reads as 0, and the type and
// extension counts never reach past it.
class PlugInRecord {
public:
    // Raises -7 for a path over 255 or a name or category over 31 bytes.
    PlugInRecord(const char* path, const char* name, const char* category, uint32_t kind,
                 int16_t entry, const uint8_t* pimi, int32_t size, bool marker);
    ~PlugInRecord() { ReleaseData(); }
    PlugInRecord(const PlugInRecord&) = delete;
    PlugInRecord& operator=(const PlugInRecord&) = delete;

    // Private data cleared; the saved handle copied when the record owns one.
    PlugInRecord* Clone() const;
    void ReleaseData();

    const RString255& GetPath() const { return path_; }
    const RString31& GetName() const { return name_; }
    const RString31& GetCategory() const { return category_; }
    uint32_t GetKind() const { return kind_; }
    int16_t GetEntryNumber() const { return entry_; }
    PlugInData* GetPrivateData() { return &privateData_; }
    const std::vector<uint8_t>& GetPIMI() const { return pimi_; }
    bool HasProgramMarker() const { return marker_; }
    // The command of the filter's menu item; 0 while it has none.
    int32_t GetMenuCommand() const { return menuCommand_; }
    void SetMenuCommand(int32_t command) { menuCommand_ = command; }

    PlugInHandle GetSavedHandle() const { return savedHandle_; }
    void SetSavedHandle(PlugInHandle handle);

    int16_t GetInterfaceVersion() const { return Read16(0); }
    bool CanRead() const { return Read8(20) != 0; }
    bool CanWrite() const { return Read8(22) != 0; }
    int32_t CountFileTypes() const;
    int32_t CountExtensions() const;
    // 1-based; false past the count.
    bool GetFileTypeEntry(int32_t i, uint32_t& type, uint32_t& creator) const;
    // Up to four characters, empty past the count.
    RString15 GetExtensionText(int32_t i) const;
    bool WritesGrey() const { return CanWrite() && Read16(28) > 0; }
    bool WritesIndexed() const { return CanWrite() && Read16(30) > 0; }
    bool WritesRGB() const { return CanWrite() && Read16(32) > 2; }
    bool WritesExtraChannels() const { return CanWrite() && Read16(32) > 3; }
    bool WritesManyChannels() const { return CanWrite() && Read16(32) > 15; }

    void FillFileTypeRecord(FileTypeRecord& record, bool firstOnly) const;
    uint32_t GetDefaultExtension() const;
    bool HasDefaultExtension(uint32_t code) const { return code == GetDefaultExtension(); }

private:
    void LocateKindInfo();
    uint32_t ExtensionCode(int32_t i) const;
    int32_t KindSize() const { return static_cast<int32_t>(pimi_.size()) - kindInfo_; }
    int16_t Read16(int32_t offset) const;
    uint8_t Read8(int32_t offset) const;

    RString255 path_;
    RString31 name_;
    RString31 category_;
    PlugInData privateData_ = 0;
    uint32_t kind_;
    int16_t entry_;
    std::vector<uint8_t> pimi_;
    int32_t kindInfo_ = 0;  // offset of the kind-specific part in the copy
    PlugInHandle savedHandle_ = nullptr;
    bool ownsSavedHandle_ = false;
    bool marker_;
    int32_t menuCommand_ = 0;
};

// The entry point name of entry N: "ENTRYPOINT1" with the digit N ('0' + N) last.
RString15 PlugInEntryName(int16_t entry);
