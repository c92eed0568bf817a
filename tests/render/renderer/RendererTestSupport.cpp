/*
 * Starts the component layer over the installed test renderers, then opens the same copied library
 * a second time so the test can reach its exported log functions. Start has to run before New,
 * Reset, Log or Calls, because it sets both the registry and the library handle they use. The
 * exports are looked up by name at each use.
 */
#include "tests/render/renderer/RendererTestSupport.h"

#include <stdexcept>

#include "components/ComponentRegistry.h"
#include "render/effects/RenderFamilies.h"

namespace renderer_test {

namespace {

template <typename Proc>
Proc Export(HMODULE library, const char* name) {
    auto entry = reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(library, name)));
    if (entry == nullptr) throw std::runtime_error(std::string("no export ") + name);
    return entry;
}

}  // namespace

void RendererTest::TearDown() {
    AnimationTest::TearDown();
    if (library_ != nullptr) FreeLibrary(library_);
}

void RendererTest::Start(bool withStandIn) {
    const std::string path = InstallExtension("TestRenderers.so");
    if (withStandIn) InstallExtension("StandInRenderer.so");
    StartUp(false, RegisterRenderFamilies);
    library_ = LoadLibraryA(path.c_str());
    if (library_ == nullptr) throw std::runtime_error("cannot open " + path);
    // Resetting last drops whatever was logged while the layer started, so Calls begins with the
    // test's own actions.
    Reset();
}

TRendererInstance* RendererTest::New(uint32_t component) {
    TComponentInstance* instance = registry_->CreateInstance(FourCharCode("rend"), component);
    auto* renderer = dynamic_cast<TRendererInstance*>(instance);
    // An instance of another class is deleted here, since the caller gets null and could not free
    // it.
    if (renderer == nullptr) delete instance;
    return renderer;
}

void RendererTest::Reset(const TestRendererAnswers* answers) const {
    Export<TestRendererResetProc>(library_, "TestRendererReset")(answers);
}

const TestRendererLog& RendererTest::Log() const {
    return *Export<TestRendererCallsProc>(library_, "TestRendererCalls")();
}

std::vector<std::string> RendererTest::Calls() const {
    const TestRendererLog& log = Log();
    std::vector<std::string> calls;
    for (int32_t i = 0; i < log.count && i < kTestRendererLogCapacity; ++i)
        calls.emplace_back(log.calls[i].entry);
    return calls;
}

}  // namespace renderer_test
