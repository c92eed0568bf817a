/*
 * Gathers small services: the missing data file message, path reduction, the beep and the failure
 * for unimplemented operations. The message is put together from two module strings, so
 * InstallExecutableStrings must run before ShowDataFileMissingMessage for its wording to appear.
 */
#include "platform/toolbox/ToolboxMessages.h"

#include <memory>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/files/RFileSpec.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/toolbox/ShellWindows.h"
#include "winsys/api/WinUser.h"
#include "winsys/control/WinsysControl.h"

namespace {

constexpr UINT kMissingFileBefore = 1;
constexpr UINT kMissingFileAfter = 2;
constexpr int kStringCapacity = 255;

std::string ExecutableString(UINT id) {
    // Starting empty makes an id without a string yield an empty text. Loading stops at 255
    // characters, which leaves room for the terminator.
    char text[kStringCapacity + 1] = "";
    LoadStringA(GetProgramInstance(), id, text, sizeof text);
    return text;
}

struct DeleteSpec {
    void operator()(RFileSpec* spec) const { delete spec; }
};

}  // namespace

void ShowDataFileMissingMessage(const char* fileName) {
    std::string text = ExecutableString(kMissingFileBefore);
    // A null name adds nothing, as appending a null pointer to a std::string is undefined.
    text += fileName != nullptr ? fileName : "";
    text += ExecutableString(kMissingFileAfter);
    MessageBoxA(nullptr, text.c_str(), nullptr, MB_ICONWARNING);
}

void InstallExecutableStrings() {
    SetModuleString(GetProgramInstance(), kMissingFileBefore, "Could not find the '");
    SetModuleString(GetProgramInstance(), kMissingFileAfter,
                    "' File. \n\nMake sure that your application and your .DTA file have the "
                    "same name.");
}

void ReducePathToFileName(RString& path) {
    std::unique_ptr<RFileSpec, DeleteSpec> spec(FailIfNull(NewFileSpec()));
    if (spec == nullptr) return;
    spec->SetPath(path.GetBuffer(), false);
    // The name is collected in a separate string, so the path is overwritten only after the
    // specification has been read.
    RString255 name;
    spec->GetName(name);
    path.Assign(name);
}

void BeepAlert() {
    MessageBeep(MB_OK);
}

void FailAbstractCall() {
    RaiseFailure(kFailNotImplemented, 0);
}
