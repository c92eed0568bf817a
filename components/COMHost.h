#pragma once
#include "winsys/api/WinCom.h"

// The object handed to every COM extension ("DllInitKVCom") and to each new COM object's
// initialise operation. For now it answers only IUnknown; the host interfaces that
// extensions query it for join it later.
class TCOMHost final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

private:
    ULONG references_ = 1;
};

// Initialises COM and makes the host object; StopCOMHost releases it and frees the COM
// libraries no longer used.
void StartCOMHost();
void StopCOMHost();
// Null before StartCOMHost.
TCOMHost* GetCOMHost();
