#pragma once
#include <cstdint>
#include <memory>

#include "hostapi/PlugInBlocks.h"
#include "images/plugins/FormatRunners.h"
#include "images/plugins/PlugInSession.h"

// One run of a format plug-in's selectors: the library loaded, the block filled with what
// every call shares, and the suites, all released when the run ends.
class FormatSession {
public:
    FormatSession(PlugInRecord& record, const FormatFile* file, const FormatCallOptions& options);

    FormatBlock& Block() { return block_; }
    // Calls the selector with the result set to 0 and answers the result.
    int16_t Call(int16_t selector);
    // Raises a non-zero result.
    void CallOrRaise(int16_t selector);
    // Raises a non-zero result after one call of the finish selector.
    void CallOrFinish(int16_t selector, int16_t finish);

private:
    PlugInSession session_;
    PlugInFileRecord fileRecord_ = {};
    FormatBlock block_ = {};
};
