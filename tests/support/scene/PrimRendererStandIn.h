#pragma once
#include <string>
#include <vector>

#include "extensions/primrender/PrimRendererLog.h"
#include "winsys/api/WinBase.h"

// The test primitive renderers' library ("PrimRenderer.so", extensions/primrender/),
// opened beside the component layer's load of the same installed file so that a test
// reads its call record and sets its answers. Opening resets it.
class PrimRendererStandIn {
public:
    static constexpr const char* kLibrary = "PrimRenderer.so";

    PrimRendererStandIn() = default;
    ~PrimRendererStandIn();
    PrimRendererStandIn(const PrimRendererStandIn&) = delete;
    PrimRendererStandIn& operator=(const PrimRendererStandIn&) = delete;

    // The installed copy's Win32 path.
    void Open(const std::string& path);
    const TestPrimRendererLog& Calls() const;
    // Empties the record; the renderers answer these from then on (null: zeros).
    void Reset(const TestPrimRendererAnswers* answers = nullptr) const;
    // The entries called, in order, as "serial:entry" (serials count instances from 1 after
    // each reset).
    std::vector<std::string> Entries() const;

private:
    HMODULE library_ = nullptr;
};
