#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "hostapi/PlugInBlocks.h"
#include "images/plugins/FormatRunners.h"

class PlugInRecord;

// One operation of a plug-in entry: its library loaded and the entry bound (-108 when the
// library exports none), the two suites its block points at, and the calls, each with the
// record's private data and the caller's guarded procedures. All of it is released when
// the operation ends, on success and on failure alike.
class PlugInSession {
public:
    PlugInSession(PlugInRecord& record, const FormatCallOptions& options);
    ~PlugInSession();
    PlugInSession(const PlugInSession&) = delete;
    PlugInSession& operator=(const PlugInSession&) = delete;

    PlugInHandleSuite* HandleSuite() const { return handleSuite_.get(); }
    PlugInBufferSuite* BufferSuite() const { return bufferSuite_.get(); }
    const FormatCallOptions& Options() const { return options_; }
    bool AbortAsked() const { return options_.abort != nullptr && options_.abort(); }

    // Calls the selector with a result of 0 and answers the result.
    int16_t Call(int16_t selector, void* block);
    // Raises a non-zero result.
    void CallOrRaise(int16_t selector, void* block);
    // Raises a non-zero result after one call of the finish selector, whose own result
    // is ignored: a failing continue gets its finish, as plug-ins expect.
    void CallOrFinish(int16_t selector, int16_t finish, void* block);

private:
    PlugInRecord& record_;
    const FormatCallOptions& options_;
    void* library_ = nullptr;
    PlugInEntryProc entry_ = nullptr;
    std::unique_ptr<PlugInHandleSuite> handleSuite_;
    std::unique_ptr<PlugInBufferSuite> bufferSuite_;
};

// The host signature that every block carries.
inline constexpr uint32_t kPlugInHostSignature = 0x4B52564Cu;  // 'KRVL'
// The message of every failure that leaves a runner.
inline constexpr int32_t kPlugInFailedMessage = -59235;

// The document an acquire delivers or an export receives: its name (at most 255 bytes)
// and whether it has changed, which the plug-in may set.
struct PlugInDocument {
    std::string name;
    bool changed = false;
};

// The block's length-prefixed file name.
void SetPlugInFileName(uint8_t* field, const std::string& name);
std::string GetPlugInFileName(const uint8_t* field);
