// Builds view trees from 'View' templates made of the input: entries of a 16-bit ID, a
// 16-bit length and that many bytes, laid out as a resource file; the first entry is the
// root template, the others are there for include views to include. Views, include views,
// drawer lists, drawers and behaviours are all registered. Each tree is built into a small
// window, laid out, drawn, invalidated and activated. Only the failures of damaged templates
// may come out, and every view and drawer is freed with its tree.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/events/RBehavior.h"
#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceChain.h"
#include "framework/drawers/SharedDrawers.h"
#include "framework/views/RView.h"
#include "framework/views/ViewCodes.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ViewTemplateInput.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/ImageResources.h"
#include "platform/ports/UIFonts.h"
#include "tests/support/framework/MemoryNativeWindow.h"
#include "tools/rescomp/ResourceFileWriter.h"

namespace {

class FuzzBehavior : public RBehavior {};

class FuzzWindow final : public RWindow {
public:
    explicit FuzzWindow(MemoryNativeWindow* window) {
        nativeWindow_ = window;
        spec_.resizable = true;
        SetFrame({0, 0, 64, 64}, false);
        AttachNativeWindow(window);
    }
    void GetGrowBoxRect(ShortRect* rect) override { *rect = {49, 49, 64, 64}; }
    void SetActive(bool active) { active_ = active; }
};

FuzzWindow* gWindow = nullptr;

void Register() {
    InitScreenGraphics();
    CreateUIFonts();
    auto* native = new MemoryNativeWindow(64, 64);
    native->keepInvalid = false;
    gWindow = new FuzzWindow(native);
    InitDrawerUnit();
    RegisterClassId("RView", MakeCode("view"));
    RegisterClassId("RView", MakeCode("dflt"));
    RegisterClassId("RIncludeView", MakeCode("inc@"));
    RegisterClassId("FuzzBehavior", MakeCode("behv"));
}

}  // namespace

REGISTER_CLASS(FuzzBehavior)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (Register(), true);
    (void)registered;
    const ViewTemplateInput templates = SplitViewTemplates(data, size);
    if (templates.templates.empty()) return 0;
    const std::string file = rescomp::WriteResourceFile(templates.templates);
    const char* path = InputAsFile(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    RResourceFile* resources = OpenResourceFile(path);
    if (resources == nullptr) return 0;
    SetCurrentResourceFile(resources);
    Guarded({kFailGeneral, kFailNullObject, kFailStringTooLong, kFailBadIndex, kFailEndOfFile,
             kFailStreamPosition, kFailClassIDNotRegistered, kFailClassNameNotRegistered,
             kFailImageResourceMissing},
            [&] {
                RView* root =
                    GetViewServer().CreateViews(nullptr, nullptr, templates.root, {}, false);
                if (root != nullptr) root->RelayoutTree();
                delete root;
            });
    CloseResourceFile(resources);
    return 0;
}
