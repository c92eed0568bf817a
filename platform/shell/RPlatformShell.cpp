/*
 * Holds the pointer to the process-wide shell and the base behaviour of its operations. Most of
 * them raise kFailNotImplemented; if the raise returns, those with a result answer null, false or
 * 0, and output parameters stay unwritten. A platform's shell overrides what it supports.
 */
#include "platform/shell/RPlatformShell.h"

#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"

namespace {

// Not owned: setting another shell or null deletes nothing.
RPlatformShell* gShell = nullptr;

// Without a catch frame the raise returns, and the operation answers its empty value.
void NotImplemented() {
    RaiseFailure(kFailNotImplemented);
}

}  // namespace

RPlatformShell* GetPlatformShell() {
    return gShell;
}

void SetPlatformShell(RPlatformShell* shell) {
    gShell = shell;
}

RNativeWindowOwner* RPlatformShell::GetFrontWindow() {
    NotImplemented();
    return nullptr;
}

RNativeWindowOwner* RPlatformShell::GetTopWindow() {
    NotImplemented();
    return nullptr;
}

// Does nothing instead of raising, so margins can be set on a shell that has no use for them.
void RPlatformShell::SetDocumentAreaMargins(const ShortRect&) {}

bool RPlatformShell::ChooseFileToOpen(int32_t, RFileSpec*, const PointerList*, uint32_t*, uint32_t,
                                      FileDialogOptionsCallback, void*) {
    NotImplemented();
    return false;
}

bool RPlatformShell::ChooseFileToSave(int32_t, RFileSpec*, const PointerList*, uint32_t*,
                                      FileDialogOptionsCallback, void*, FileDialogNameCheck,
                                      void*) {
    NotImplemented();
    return false;
}

void RPlatformShell::PlatformHookA(void*, void*) {
    NotImplemented();
}

// If the raise returns, the null reads the same to the caller as no event having come.
REvent* RPlatformShell::GetNextEvent(bool) {
    NotImplemented();
    return nullptr;
}

void RPlatformShell::ArrangeWindows(char) {
    NotImplemented();
}

int32_t RPlatformShell::Initialize() {
    NotImplemented();
    return 0;
}

void RPlatformShell::Quit() {
    NotImplemented();
}

bool RPlatformShell::CanRun() {
    NotImplemented();
    return false;
}

bool RPlatformShell::FillUISettings(UISettings&) {
    NotImplemented();
    return false;
}

void RPlatformShell::PlatformHookB() {
    NotImplemented();
}

void RPlatformShell::ShowFrameWindow() {
    NotImplemented();
}

void RPlatformShell::SetFrameRect(const ShortRect&, bool) {
    NotImplemented();
}

// The rectangle keeps the caller's values when the raise returns, so a caller that goes on must
// have filled it beforehand.
void RPlatformShell::GetFrameRect(ShortRect&) {
    NotImplemented();
}

void RPlatformShell::GetDefaultFrameRect(ShortRect&) {
    NotImplemented();
}

RFileSpec* RPlatformShell::GetProgramFile() {
    NotImplemented();
    return nullptr;
}

// None of the four outputs is written here.
void RPlatformShell::GetVersionNumbers(int16_t*, int16_t*, char*, int16_t*) {
    NotImplemented();
}

void RPlatformShell::GetVersionString(char*, int32_t) {
    NotImplemented();
}
