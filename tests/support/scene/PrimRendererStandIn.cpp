/*
 * Loads a renderer library and talks to it through exported functions that are looked up by name
 * at each call. Open must succeed before Calls, Reset or Entries, since they use the handle it
 * stores; the destructor releases that handle.
 */
#include "tests/support/scene/PrimRendererStandIn.h"

#include <stdexcept>

namespace {

template <typename Proc>
Proc Export(HMODULE library, const char* name) {
    auto entry = reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    if (entry == nullptr) throw std::runtime_error(std::string("no export ") + name);
    return entry;
}

}  // namespace

PrimRendererStandIn::~PrimRendererStandIn() {
    if (library_ != nullptr) FreeLibrary(library_);
}

void PrimRendererStandIn::Open(const std::string& path) {
    library_ = LoadLibraryA(path.c_str());
    if (library_ == nullptr) throw std::runtime_error("cannot open " + path);
    Reset();
}

const TestPrimRendererLog& PrimRendererStandIn::Calls() const {
    return *Export<TestPrimRendererCallsProc>(library_, "TestPrimRendererCalls")();
}

void PrimRendererStandIn::Reset(const TestPrimRendererAnswers* answers) const {
    Export<TestPrimRendererResetProc>(library_, "TestPrimRendererReset")(answers);
}

std::vector<std::string> PrimRendererStandIn::Entries() const {
    const TestPrimRendererLog& log = Calls();
    std::vector<std::string> entries;
    // The second bound keeps the index inside the log's array should count run past the capacity;
    // calls beyond it are not listed.
    for (int32_t i = 0; i < log.count && i < kTestPrimRendererLogCapacity; ++i)
        entries.push_back(std::to_string(log.calls[i].serial) + ":" + log.calls[i].entry);
    return entries;
}
