// The script file of a run without a user: any text is read whole into steps or refused with
// a message naming its line; a step never carries a key, a point or a label out of range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "winsys/control/ScriptFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptStep> steps;
    std::string error;
    if (!ParseScript(text, steps, error)) {
        if (error.rfind("line ", 0) != 0 && error.rfind("the script", 0) != 0) std::abort();
        return 0;
    }
    if (steps.size() > kScriptMaxSteps) std::abort();
    for (const ScriptStep& step : steps) {
        if (step.kind == ScriptStepKind::Key && (step.virtualKey <= 0 || step.virtualKey > 0xFF))
            std::abort();
        if (step.x < 0 || step.x > 32767 || step.y < 0 || step.y > 32767) std::abort();
        if (step.text.size() > kScriptMaxLineBytes * 2) std::abort();
    }
    return 0;
}
