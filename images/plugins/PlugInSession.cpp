/*
 * Keeps a plug-in's library loaded for as long as the session lives and sends calls to its entry
 * point. Calls share the record's private data, so what the plug-in stores there lasts from one
 * call to the next. The record must outlive the session.
 */
#include "images/plugins/PlugInSession.h"

#include <algorithm>
#include <cstring>

#include "foundation/failure/Failure.h"
#include "images/plugins/PlugInCalls.h"
#include "images/plugins/PlugInRecord.h"
#include "images/plugins/PlugInScan.h"

PlugInSession::PlugInSession(PlugInRecord& record, const FormatCallOptions& options)
    : record_(record), options_(options) {
    LoadPlugInEntry(record, library_, entry_);
    if (entry_ == nullptr) {
        // The destructor does not run when a constructor raises, so the library is unloaded here.
        UnloadPlugIn(library_);
        RaiseFailure(kFailOutOfMemory, 0);
    }
    handleSuite_ = NewPlugInHandleSuite();
    bufferSuite_ = NewPlugInBufferSuite();
}

PlugInSession::~PlugInSession() {
    UnloadPlugIn(library_);
}

int16_t PlugInSession::Call(int16_t selector, void* block) {
    int16_t result = 0;
    PlugInCall call(options_.abort, options_.progress);
    call.Call(entry_, selector, block, record_.GetPrivateData(), &result);
    return result;
}

void PlugInSession::CallOrRaise(int16_t selector, void* block) {
    FailIfError(Call(selector, block));
}

void PlugInSession::CallOrFinish(int16_t selector, int16_t finish, void* block) {
    const int16_t result = Call(selector, block);
    if (result == 0) return;
    // Lets the plug-in finish even though the step failed. The result of this call is dropped so
    // that the first error is the one raised.
    Call(finish, block);
    RaiseFailure(result, 0);
}

// Writes a length byte and up to 255 characters without a NUL, so the field needs room for 256
// bytes.
void SetPlugInFileName(uint8_t* field, const std::string& name) {
    const size_t length = std::min<size_t>(name.size(), 255);
    field[0] = static_cast<uint8_t>(length);
    std::memcpy(field + 1, name.data(), length);
}

// The length comes from the first byte, so a NUL inside the name does not cut it short.
std::string GetPlugInFileName(const uint8_t* field) {
    return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}
