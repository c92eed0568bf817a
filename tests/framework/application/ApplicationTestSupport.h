#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceFile.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace application_test {

// The test application with a frame window of its own, which notes every change made
// to it, and a preferences writer that can fail half-way.
class FrameApplication : public framework_test::TestApplication {
public:
    void GetFrameRect(ShortRect* rect) override { *rect = frame; }
    void SetFrameRect(const ShortRect& rect, bool) override;
    int16_t GetFrameShowState() override { return state; }
    void SetFrameShowState(int16_t newState) override;
    void AddRecentFile(RFileSpec* file, uint32_t type) override {
        RApplication::AddRecentFile(file, type);
    }
    void WritePreferences(RStream& stream) override;

    ShortRect frame{100, 50, 400, 600};
    int16_t state = 1;
    std::vector<std::string> frameChanges;
    bool failWhileWriting = false;
};

// A scratch configuration folder, the platform's file specifications, the program's
// resource data file and the menus built from it; alerts are noted instead of shown.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The preferences file's POSIX path (the .ini name of the test program).
    std::string PreferencesPath() const;
    static void WriteFile(const std::string& path, const std::string& bytes);
    static std::string ReadFile(const std::string& path);
    // The names in the folder, sorted.
    static std::vector<std::string> ListFolder(const std::string& folder);
    // A platform file specification of the Win32 path.
    static RFileSpec* SpecOf(const std::string& path);
    // The File menu's item texts in order, "-" for separators.
    static std::vector<std::string> FileMenuItems();
    // The item texts of a menu of the main bar in order, "-" for separators.
    static std::vector<std::string> MenuItems(int16_t menuID);

    CatchFrame outermost_;
    FoundationHooks savedHooks_{};
    RResourceFile* data_ = nullptr;
    std::string config_;  // POSIX, with a final "/"
    // The alerts shown, each as its ID and its three texts joined by "|".
    static inline std::vector<std::string> alerts_;
};

}  // namespace application_test
