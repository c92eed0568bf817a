#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "components/ComponentInstance.h"
#include "components/ComponentRegistry.h"
#include "extensions/anim/TestAnimLog.h"
#include "foundation/containers/ElementArray.h"
#include "foundation/containers/PointerList.h"
#include "foundation/resources/ResourceFile.h"
#include "hostapi/ExtensionEntries.h"
#include "platform/toolbox/ToolboxClient.h"
#include "scene/animation/AnimationKinds.h"

// The program's folder, which holds the extension folder.
class SceneFolderClient : public RToolboxClient {
public:
    void GetProgramFolder(RString& folder) override { folder.AssignNulTerminated(path.c_str()); }
    std::string path;
};

// Each test starts the component layer as the 3D application does, with the animation
// kinds registered, over a program folder of its own whose extension folder holds the
// test animation module when the test asks for it; the program's resource data file is
// the host's resources.
class AnimationTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // With the module installed or not; the families are those of the animation kinds
    // unless others are given.
    void StartUp(bool withModule,
                 void (*registerFamilies)(TComponentRegistry&) = RegisterAnimationKinds);
    // Copies the stand-in extension library, with its companion resource file when it has
    // one, into the extension folder; answers the copy's Win32 path.
    std::string InstallExtension(const char* library);
    // The module's time manager; owned by the fixture.
    TComponentInstance* NewTimeManager();
    void SetTime(TComponentInstance* manager, int32_t time);
    const TestAnimLog& CallLog() const;
    void ClearCallLog() const;
    // The names of the logged calls that concern the object, in order.
    std::vector<std::string> CallsOf(const void* timeBased) const;

    std::unique_ptr<TComponentRegistry> registry_;

private:
    KVEntry ModuleEntry(const char* name) const;

    std::filesystem::path root_;
    SceneFolderClient client_;
    PointerList* types_ = nullptr;
    RResourceFile* host_ = nullptr;
    std::vector<std::unique_ptr<TComponentInstance>> managers_;
};

// 32-bit values of an element array.
std::vector<int32_t> Values(const ElementArray& array);
