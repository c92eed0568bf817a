/*
 * Registers window classes from one table that pairs a class name with its register function, and
 * unregisters them by name from the same table, so an added entry is covered in both directions.
 * Unregistration ends with two group calls for the control classes and the native window classes.
 */
#include "platform/entry/StartupClasses.h"

#include "foundation/failure/Failure.h"
#include "platform/controls/ControlWindows.h"
#include "platform/dialogs/DialogItemClasses.h"
#include "platform/panes/ColorButtonClass.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/tooltips/ToolTipWindow.h"
#include "platform/windows/NativeWindowClasses.h"
#include "platform/windows/RWinNativeWindow.h"

namespace {

struct StartupClass {
    const char* name;
    void (*registerClass)();
};

// Native windows register their classes on first use and unregister them all at quit.
const StartupClass kStartupClasses[] = {
    {kToolTipClassName, RegisterToolTipClass},
    {kScrollBarClassName, RegisterControlClasses},
    {kClipperClassName, RegisterClipperClass},
    {kRepositoryClassName, RegisterRepositoryClass},
    {"FloatWindow", [] { RegisterNativeWindowClass(NativeWindowSpec::kFloating); }},
    {kColoredStaticClassName, RegisterColoredStaticClass},
    {kPictureItemClassName, RegisterPictureItemClass},
    {kColorButtonClassName, RegisterColorButtonClass},
};

}  // namespace

bool RegisterStartupClasses() {
    bool all = true;
    // The register call stands left of && so that it still runs after an earlier failure; with the
    // operands swapped, the first failure would skip the classes after it.
    for (const StartupClass& entry : kStartupClasses)
        all = !CatchFailure(entry.registerClass).has_value() && all;
    return all;
}

void UnregisterStartupClasses() {
    for (const StartupClass& entry : kStartupClasses)
        UnregisterClassA(entry.name, GetProgramInstance());
    // The other superclasses of the controls, and their cached windows.
    UnregisterControlClasses();
    UnregisterWindowClasses();
}
