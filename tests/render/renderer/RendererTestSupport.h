#pragma once
#include <string>
#include <vector>

#include "extensions/renderer/TestRendererLog.h"
#include "render/renderer/RendererInstance.h"
#include "tests/scene/AnimationTestSupport.h"
#include "winsys/api/WinBase.h"

namespace renderer_test {

inline constexpr uint32_t kRecording = FourCharCode("reco");
inline constexpr uint32_t kZBufferOnly = FourCharCode("zbuf");
inline constexpr uint32_t kBare = FourCharCode("bare");

// The component layer started with the renderer family and the test renderers
// (extensions/renderer/TestRenderers.c) installed, and, when asked, the stand-in renderer
// 'wmqR'. The fixture opens the test renderers' library beside the component layer's load
// of it to read their calls and set their answers.
class RendererTest : public AnimationTest {
protected:
    void TearDown() override;

    void Start(bool withStandIn = false);
    // An instance of the component; owned by the caller.
    TRendererInstance* New(uint32_t component);
    void Reset(const TestRendererAnswers* answers = nullptr) const;
    const TestRendererLog& Log() const;
    // The entries called since the last reset, in order, without "XRenderer".
    std::vector<std::string> Calls() const;

private:
    HMODULE library_ = nullptr;
};

}  // namespace renderer_test
