#pragma once
#include <cstdint>

#include "winsys/api/WinDef.h"

// The in-process part of COM: interfaces laid out as C function tables (a C++ class with
// only virtual operations has that layout), class factories found through a library's
// "DllGetClassObject", and libraries loaded by UTF-16 path.

using HRESULT = int32_t;
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
constexpr HRESULT CO_E_DLLNOTFOUND = static_cast<HRESULT>(0x800401F8);

constexpr bool SUCCEEDED(HRESULT result) {
    return result >= 0;
}
constexpr bool FAILED(HRESULT result) {
    return result < 0;
}

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

bool IsEqualGUID(const GUID& a, const GUID& b);

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

struct IClassFactory : IUnknown {
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;
};

extern const IID IID_IUnknown;
extern const IID IID_IClassFactory;

// The first call answers S_OK, later ones S_FALSE; each is matched by CoUninitialize.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();

// Loads the library at the path; with autoFree, CoFreeUnusedLibraries frees it once its
// "DllCanUnloadNow" answers S_OK. Null when it cannot be loaded.
HINSTANCE CoLoadLibrary(LPOLESTR path, BOOL autoFree);
void CoFreeLibrary(HINSTANCE library);
void CoFreeUnusedLibraries();

using LPCOLESTR = const OLECHAR*;
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3);

// The class identifier written "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" in hexadecimal
// digits of either case; any other text answers CO_E_CLASSSTRING and a zero identifier.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* id);
