// Builds windows from 'View' templates made of the input: entries of a 16-bit ID, a 16-bit
// length and that many bytes, laid out as a resource file beside a fixed 'STR#' 300 of
// titles with shortcut keys and "<<<" ">>>" markers; the first entry is the root template.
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

std::vector<rescomp::CompiledResource> Split(const uint8_t* data, size_t size, int16_t* root) {
    std::vector<rescomp::CompiledResource> resources{Titles()};
    size_t at = 0;
    while (at + 4 <= size && resources.size() < 8) {
        const auto id = static_cast<int16_t>(data[at] << 8 | data[at + 1]);
        const size_t length = std::min<size_t>(data[at + 2] << 8 | data[at + 3], size - at - 4);
        at += 4;
        if (resources.size() == 1) *root = id;
        bool taken = false;
        for (const auto& resource : resources)
            taken = taken || (resource.type == "View" && resource.id == id);
        if (!taken) {
            rescomp::CompiledResource resource;
            resource.type = "View";
            resource.id = id;
            resource.data.assign(reinterpret_cast<const char*>(data + at), length);
            resources.push_back(std::move(resource));
        }
        at += length;
    }
    return resources;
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
    int16_t root = 0;
    const std::vector<rescomp::CompiledResource> resources = Split(data, size, &root);
    if (resources.size() < 2) return 0;
    const std::string file = rescomp::WriteResourceFile(resources);
    const char* path = InputAsFile(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    RResourceFile* resourceFile = OpenResourceFile(path);
    if (resourceFile == nullptr) return 0;
    SetCurrentResourceFile(resourceFile);
    Guarded({kFailGeneral, kFailNullObject, kFailStringTooLong, kFailBadIndex, kFailEndOfFile,
             kFailStreamPosition, kFailClassIDNotRegistered, kFailClassNameNotRegistered,
             kFailImageResourceMissing},
            [&] {
                RWindow* window = GetViewServer().CreateViewsByID(root, nullptr);
                Exercise(window);
                delete window;
            });
    CloseResourceFile(resourceFile);
    return 0;
}
