// The image application started as a program, as the 3D application will derive it: from
// the folder of the program's data file, with the plug-ins folder beside it. Its data file
// is the program's, under this executable's name.
#include <cstdio>
#include <string>

#include "images/app/ImageApplication.h"
#include "images/documents/ImageDocumentUnit.h"
#include "platform/entry/ApplicationFactory.h"
#include "platform/entry/WinMain.h"
#include "winsys/api/WinBase.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/ScriptFile.h"

namespace {

class ImageProgramApplication final : public TImageApplication {
public:
    ImageProgramApplication() {
        SetPlugInMenuID(PlugInMenuIDForLayout());
        // An image document without an image has nothing to show: none opens at start.
        SetOpensUntitledAtStart(false);
    }
    void InitApplication(uint32_t mainFileType, uint32_t signature) override {
        InstallImageDocuments();
        TImageApplication::InitApplication(mainFileType, signature);
        InstallBatchEnhancement();
    }
};

REntryApplication* NewImageProgramApplication() {
    return new ImageProgramApplication;
}

}  // namespace

int main() {
    std::string scriptError;
    if (!UseScriptFromEnvironment(scriptError)) {
        std::fprintf(stderr, "velmora-images: %s\n", scriptError.c_str());
        return 1;
    }
    SetApplicationFactory(NewImageProgramApplication);
    char commandLine[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
}
