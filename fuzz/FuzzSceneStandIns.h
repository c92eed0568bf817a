#pragma once
// The component layer started once a process as the 3D application starts it, with the
// scene's object families and a program folder of its own whose extension folder holds the
// stand-in libraries (and their resource files) named; the program's resources current.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "components/ComponentHooks.h"
#include "components/ComponentRegistry.h"
#include "components/ComponentStartup.h"
#include "foundation/files/FileTypes.h"
#include "foundation/files/FourCharCode.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/utilities/ValueRecords.h"
#include "platform/PlatformHooks.h"
#include "platform/toolbox/ToolboxClient.h"
#include "scene/primitives/SceneObjectFamilies.h"
#include "winsys/control/FileMappings.h"
#include "winsys/control/WinsysControl.h"

class FuzzFolderClient : public RToolboxClient {
public:
    void GetProgramFolder(RString& folder) override { folder.AssignNulTerminated(path.c_str()); }
    std::string path;
};

inline void StartFuzzSceneStandIns(const char* name, std::initializer_list<const char*> files) {
    static bool done = false;
    if (done) return;
    done = true;
    namespace fs = std::filesystem;
    ResetWinsys();
    InstallPlatformHooks();
    GetComponentHooks().showStartupStatus = [](int16_t, const char*) {};
    const fs::path root =
        fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    fs::create_directories(root / "Extensions");
    for (const char* file : files)
        fs::copy_file(fs::path(VELMORA_EXTENSIONS_DIR) / file, root / "Extensions" / file,
                      fs::copy_options::overwrite_existing);
    static FuzzFolderClient client;
    std::string folder;
    PosixToWin32Path(root.string().c_str(), folder);
    client.path = folder + "\\";
    SetToolboxClient(&client);
    auto* types = new PointerList;
    auto* library = new FileTypeRecord;
    library->SetTypeCode(FourCharCode("KVEX"));
    library->AddExtension(TextToFourCharCode("SO"));
    types->Append(library);
    SetRegisteredFileTypes(types);
    RResourceFile* data = OpenResourceFile(VELMORA_DATA_FILE);
    if (data == nullptr) std::abort();
    SetCurrentResourceFile(data);
    // Kept to the end of the process, as the program keeps it.
    if (StartComponentLayer({nullptr, RegisterSceneObjectFamilies}).release() == nullptr)
        std::abort();
}
