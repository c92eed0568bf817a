#pragma once
#include <cstdint>
#include <string>

#include "components/ExtensionDiscovery.h"
#include "winsys/api/WinDef.h"

class ExtensionModule;
class RResourceFile;
class TComponentRecord;

// What discovery holds while it scans: the host's interface versions and the filter.
struct DiscoveryScan {
    HostApiTable table;
    int32_t hostVersion = 0;
    const RequiredComponentList* filter = nullptr;
};

// Reads the descriptions of one extension file into the registry: from its companion file
// when it has one ('Comp', then 'COMP'), else from the library's own resources read as data.
// The status text is shown before the first listed description of each kind; refused
// versions show alert 1003 or 1004 and are skipped. A failure ends the file's reading,
// with the resource chain put back.
class ExtensionFileScan {
public:
    ExtensionFileScan(const DiscoveryScan& scan, ExtensionModule* module, std::string status)
        : scan_(scan), module_(module), status_(std::move(status)) {}

    void ReadComponents();
    int32_t GetRegisteredCount() const { return registered_; }

private:
    void ReadCompanion();
    void ReadCompanionType(RResourceFile* file, uint32_t type);
    void ReadLibrary();
    void RegisterLibraryComponent(HMODULE library, int16_t id);
    bool IsListed(const ComponentDescription& description) const;
    void ShowStatusOnce();
    // Shows alert 1003 or 1004 with the component's name when the version is refused.
    bool HasAcceptedVersion(const ComponentDescription& description) const;
    // Texts, version and resource ID go to the record just made; none (an unknown family)
    // raises -5.
    void Describe(TComponentRecord* record, const ComponentDescription& description, int16_t id);

    const DiscoveryScan& scan_;
    ExtensionModule* module_;
    std::string status_;
    bool statusShown_ = false;
    int32_t registered_ = 0;
};
