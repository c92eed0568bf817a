/*
 * Translates the framework's help commands into WinHelpA calls on the help file in the program's
 * folder, with the frame window as owner. A command outside 150 to 153 is turned away before the
 * path is built.
 */
#include "platform/toolbox/Help.h"

#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/toolbox/ToolboxClient.h"
#include "winsys/api/WinUser.h"

namespace {

constexpr char kEmptyKey[] = "";

RString1023 HelpFilePath() {
    RString1023 folder;
    GetToolboxClient().GetProgramFolder(folder);
    RString255 name;
    ReadResourceString(name, kHelpFileNameList, 1);
    return ConcatStrings(folder, name);
}

}  // namespace

int32_t ShowHelp(int32_t command, int32_t contextId) {
    if (command < kHelpContentsCommand || command > kHelpContextCommand) return 1;
    RString1023 path = HelpFilePath();
    const char* file = path.GetBuffer();
    // The finder serves the contents command and also a context command whose id is -1, as neither
    // matches a branch below.
    UINT helpCommand = HELP_FINDER;
    ULONG_PTR data = 0;
    if (command == kHelpSearchCommand) {
        helpCommand = HELP_PARTIALKEY;
        data = reinterpret_cast<ULONG_PTR>(kEmptyKey);
    } else if (command == kHelpOnHelpCommand) {
        helpCommand = HELP_HELPONHELP;
        file = "";
    } else if (command == kHelpContextCommand && contextId != -1) {
        helpCommand = HELP_CONTEXT;
        // Going through uint32_t keeps a negative id from being sign-extended where ULONG_PTR has
        // 64 bits: -2 is passed as 4294967294.
        data = static_cast<ULONG_PTR>(static_cast<uint32_t>(contextId));
    }
    if (!WinHelpA(GetFrameWindow(), file, helpCommand, data)) RaiseFailure(kFailGeneral, 0);
    return 0;
}
