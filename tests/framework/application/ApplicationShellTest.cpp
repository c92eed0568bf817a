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

// The shell handed in and the platform's own both go with the application; a platform
// shell left behind is a leak that LeakSanitizer reports when the test process ends.
TEST(ApplicationShell, IsDeletedWithTheApplication) {
    gShellsDeleted = 0;
    delete new PlainApplication(new CountedShell);
    EXPECT_EQ(gShellsDeleted, 1);
    delete new PlainApplication(nullptr);
}
