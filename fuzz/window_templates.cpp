// Builds windows from 'View' templates made of the input (ViewTemplateInput.h), laid out
// as a resource file beside a fixed 'STR#' 300 of titles with shortcut keys and "<<<"
// ">>>" markers.
// The window is built by the view server (titles, kind codes, flags, target), its title
// parameter replaced twice, its screen bounds and limits computed, and then freed. Only
// the failures of damaged templates may come out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/strings/FixedStrings.h"
#include "framework/drawers/SharedDrawers.h"
#include "framework/views/ViewCodes.h"
#include "framework/views/ViewServer.h"
#include "framework/windows/RWindow.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ViewTemplateInput.h"
#include "platform/palette/ScreenPalette.h"
#include "platform/ports/ImageResources.h"
#include "platform/ports/UIFonts.h"
#include "tools/rescomp/ResourceFileWriter.h"

namespace {

void Register() {
    InitScreenGraphics();
    CreateUIFonts();
    InitDrawerUnit();
    RegisterClassId("RView", MakeCode("view"));
    RegisterClassId("RIncludeView", MakeCode("inc@"));
}

rescomp::CompiledResource Titles() {
    rescomp::CompiledResource titles;
    titles.type = "STR#";
    titles.id = 300;
    const char* texts[] = {"Tools/T", "Untitled/", "Scene - <<<name>>>", "<<<", ">>><<<", "/"};
    titles.data.push_back(0);
    titles.data.push_back(static_cast<char>(std::size(texts)));
    for (const char* text : texts) {
        titles.data.push_back(static_cast<char>(std::strlen(text)));
        titles.data.append(text);
    }
    return titles;
}

void Exercise(RWindow* window) {
    for (const char* name : {"a much longer document name.scn", ""}) {
        RString63 parameter;
        parameter.AssignNulTerminated(name);
        window->SetTitleParameter(parameter);
    }
    ShortRect bounds;
    window->ComputeScreenBounds(&bounds, true);
    window->GetSizeLimits(&bounds);
    window->Zoom(RWindow::kZoomIn);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (Register(), true);
    (void)registered;
    ViewTemplateInput input = SplitViewTemplates(data, size);
    if (input.templates.empty()) return 0;
    std::vector<rescomp::CompiledResource> resources = std::move(input.templates);
    resources.push_back(Titles());
    const std::string file = rescomp::WriteResourceFile(resources);
    const char* path = InputAsFile(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    RResourceFile* resourceFile = OpenResourceFile(path);
    if (resourceFile == nullptr) return 0;
    SetCurrentResourceFile(resourceFile);
    Guarded({kFailGeneral, kFailNullObject, kFailStringTooLong, kFailBadIndex, kFailEndOfFile,
             kFailStreamPosition, kFailClassIDNotRegistered, kFailClassNameNotRegistered,
             kFailImageResourceMissing},
            [&] {
                RWindow* window = GetViewServer().CreateViewsByID(input.root, nullptr);
                Exercise(window);
                delete window;
            });
    CloseResourceFile(resourceFile);
    return 0;
}
