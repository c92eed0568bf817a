/*
 * Supplies the fixture and helpers for tests that scan a plug-in folder. SetUp resets the hooks,
 * registers an empty type list and makes the folder; a test then calls Install for its libraries
 * and Scan to fill list_, and looks records up with At, Named or Names. TearDown disposes the
 * records and takes the registrations back before the base fixture cleans up.
 */
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "components/ComponentHooks.h"
#include "foundation/containers/PointerList.h"
#include "foundation/files/FileTypes.h"
#include "images/plugins/PlugInRecord.h"
#include "images/plugins/PlugInScan.h"
#include "tests/support/images/ImageTestSupport.h"

namespace test_support {

using Texts = std::vector<std::string>;

// A plug-in folder of the test's own, no file types registered (so the folder iterator
// lets every file pass) and the start-up status texts noted.
class PlugInScanTest : public test_support::ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        ResetComponentHooks();
        statuses_.clear();
        // The lambda captures nothing and still reaches statuses_, because that member is static.
        GetComponentHooks().showStartupStatus = [](int16_t item, const char* text) {
            EXPECT_EQ(item, 8);
            statuses_.push_back(text);
        };
        SetRegisteredFileTypes(&types_);
        ::mkdir(Path("plugins").c_str(), 0700);
    }
    void TearDown() override {
        DisposePlugInRecords(list_);
        // types_ is a member of the fixture, so its address must not stay registered after the
        // test.
        SetRegisteredFileTypes(nullptr);
        ResetComponentHooks();
        ImageTest::TearDown();
    }

    // The name may contain folders, which are made as needed. copy_file throws if the target
    // exists, so a name can be installed once per test.
    void Install(const char* library, const std::string& name) {
        std::filesystem::path target = Path("plugins/" + name);
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(std::string(VELMORA_PLUGINS_DIR) + "/" + library, target);
    }
    void Scan(uint32_t kind) { ScanPlugInFolder(list_, Win("plugins").c_str(), kind); }
    // Positions count from 1 to Count().
    PlugInRecord* At(int32_t i) const { return static_cast<PlugInRecord*>(list_.At(i)); }
    // Gives the first record of that name, or null if there is none.
    PlugInRecord* Named(const std::string& name) const {
        for (int32_t i = 1; i <= list_.Count(); ++i)
            if (name == At(i)->GetName().GetBuffer()) return At(i);
        return nullptr;
    }
    // Sorted, so that callers can compare names without knowing the scan's order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int32_t i = 1; i <= list_.Count(); ++i) names.push_back(At(i)->GetName().GetBuffer());
        std::sort(names.begin(), names.end());
        return names;
    }

    PointerList list_;
    PointerList types_;
    // Shared by the tests of one run, which is why SetUp empties it.
    inline static std::vector<std::string> statuses_;
};

}  // namespace test_support
