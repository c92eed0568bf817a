/*
 * Keeps one reference-counted COM object in a global, made after COM is initialised and released
 * before it is uninitialised. Starting twice or stopping twice in a row does nothing more.
 */
#include "components/COMHost.h"

namespace {

TCOMHost* gCOMHost = nullptr;

}  // namespace

HRESULT TCOMHost::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualGUID(iid, IID_IUnknown)) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IUnknown*>(this);
    return S_OK;
}

ULONG TCOMHost::AddRef() {
    return ++references_;
}

ULONG TCOMHost::Release() {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

void StartCOMHost() {
    if (gCOMHost != nullptr) return;
    CoInitialize(nullptr);
    gCOMHost = new TCOMHost;
}

void StopCOMHost() {
    if (gCOMHost == nullptr) return;
    // Drops the reference the object was born with; an extension still holding its own keeps the
    // object alive.
    gCOMHost->Release();
    gCOMHost = nullptr;
    CoFreeUnusedLibraries();
    CoUninitialize();
}

TCOMHost* GetCOMHost() {
    return gCOMHost;
}
