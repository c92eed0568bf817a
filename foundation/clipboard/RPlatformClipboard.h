#pragma once
#include <cstdint>

#include "foundation/memory/PooledObject.h"

// The system's clipboard as the program's clipboard sees it: data of four-character
// types. The platform layer provides it (ClipboardHooks::newPlatformClipboard).
class RPlatformClipboard : public PooledObject {
public:
    virtual ~RPlatformClipboard() = default;
    virtual void Clear() = 0;
    // Whether the content may have changed since it was last looked at.
    virtual bool IsAvailable() = 0;
    virtual bool HasData(uint32_t type) = 0;
    virtual void GetPreferredType(uint32_t* type) = 0;
    // Null data announces the type, to be rendered when asked for.
    virtual void PutData(uint32_t type, const void* data, int32_t size) = 0;
    // Null and 0 when the type is absent; the data stay valid until ReleaseData.
    virtual void GetData(uint32_t type, void** data, int32_t* size) = 0;
    virtual void ReleaseData() = 0;
    virtual void RegisterType(uint32_t type, const char* name) = 0;
};
