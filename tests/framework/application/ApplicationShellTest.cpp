#include <gtest/gtest.h>

#include "framework/application/RApplication.h"
#include "platform/shell/RPlatformShell.h"

namespace {

int gShellsDeleted = 0;

class CountedShell final : public RPlatformShell {
public:
    CountedShell() : RPlatformShell(nullptr) {}
    ~CountedShell() override { ++gShellsDeleted; }
};

class PlainApplication final : public RApplication {
public:
    explicit PlainApplication(RPlatformShell* shell) : RApplication(shell) {}
};

}  // namespace

// The shell handed in and the platform's own both go with the application. The platform's
// shell stands as the process's shell until it is deleted.
TEST(ApplicationShell, IsDeletedWithTheApplication) {
    gShellsDeleted = 0;
    delete new PlainApplication(new CountedShell);
    EXPECT_EQ(gShellsDeleted, 1);

    auto* application = new PlainApplication(nullptr);
    ASSERT_NE(GetPlatformShell(), nullptr);
    EXPECT_EQ(GetPlatformShell(), application->GetShell());
    delete application;
    EXPECT_EQ(GetPlatformShell(), nullptr);
}
