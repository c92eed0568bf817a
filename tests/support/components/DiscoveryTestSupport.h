#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "components/ComponentRegistry.h"
#include "components/ExtensionDiscovery.h"
#include "foundation/containers/PointerList.h"
#include "foundation/resources/ResourceFile.h"
#include "platform/toolbox/ToolboxClient.h"
#include "tests/components/ExtensionTestSupport.h"

inline constexpr uint32_t kModuleFamily = 0x6D6F6475;   // 'modu'
inline constexpr uint32_t kVersionFamily = 0x7666616D;  // 'vfam'

// The program's folder, which holds the extension folder.
class FolderClient : public RToolboxClient {
public:
    void GetProgramFolder(RString& folder) override { folder.AssignNulTerminated(path.c_str()); }
    std::string path;
};

// Each test starts with a program folder of its own whose "Extensions" folder is empty,
// the host's test resources current, 'KVEX' standing for ".so" files, and the start-up
// status texts and the alerts noted (the alerts answer 1).
class DiscoveryTest : public testing::Test {
protected:
    struct Alert {
        int16_t id;
        std::string text;
        bool operator==(const Alert&) const = default;
    };

    void SetUp() override;
    void TearDown() override;

    // The registry with the test families, as their owners register them.
    void MakeRegistry();
    static void RegisterTestFamilies(TComponentRegistry& registry);
    // Copies a stand-in library into the folder (the extension folder when empty) under the
    // name, with a test resource file as its companion when one is named.
    std::filesystem::path Install(const char* library, const std::string& name,
                                  const char* companion = nullptr,
                                  const std::filesystem::path& folder = {});
    std::optional<CaughtFailure> Discover(const RequiredComponentList* filter = nullptr);
    TComponentRecord* Find(uint32_t family, const char (&component)[5]) const;

    std::filesystem::path root_;
    std::filesystem::path extensions_;
    std::unique_ptr<TComponentRegistry> registry_;
    inline static std::vector<std::string> statuses_;
    inline static std::vector<Alert> alerts_;

private:
    FolderClient client_;
    PointerList* types_ = nullptr;
    RResourceFile* host_ = nullptr;
};
