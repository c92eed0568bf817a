/*
 * Holds four process-wide strings that are set together, read singly, or swapped into a text in
 * place of its markers.
 */
#include "framework/dialogitems/ParameterTexts.h"

#include <array>

#include "foundation/failure/Failure.h"
#include "foundation/strings/RString.h"
#include "platform/dialogs/DialogResources.h"

namespace {

constexpr int32_t kParameterTextLimit = 31;

// A function-local static is built on first use, so callers that run during program start find it
// ready.
std::array<std::string, 4>& ParameterTexts() {
    static std::array<std::string, 4> texts;
    return texts;
}

std::string Bytes(const RString& text) {
    return std::string(text.GetBuffer(), static_cast<size_t>(text.GetByteLength()));
}

}  // namespace

void SetAlertParameterTexts(const RString& text0, const RString& text1, const RString& text2,
                            const RString& text3) {
    // All four lengths are checked before anything is stored, so a late failure cannot leave a
    // mixture of old and new texts. Exactly 31 bytes still passes.
    for (const RString* text : {&text0, &text1, &text2, &text3}) {
        if (text->GetByteLength() > kParameterTextLimit) return RaiseFailure(kFailStringTooLong, 0);
    }
    ParameterTexts() = {Bytes(text0), Bytes(text1), Bytes(text2), Bytes(text3)};
}

std::string GetAlertParameterText(int number) {
    if (number < 0 || number > 3) return {};
    return ParameterTexts()[static_cast<size_t>(number)];
}

void SubstituteAlertParameters(RString* text) {
    const auto& texts = ParameterTexts();
    const std::string result = SubstituteParameterTexts(
        std::string(text->GetBuffer(), static_cast<size_t>(text->GetByteLength())), texts[0],
        texts[1], texts[2], texts[3]);
    text->AssignBytes(result.data(), static_cast<int32_t>(result.size()));
}
