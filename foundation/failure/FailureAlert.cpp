/*
 * Builds and shows the alert for a failure, or beeps when the same code was just reported.
 * DecodeMessage reads the message word, table lookups fill the remaining texts, and ChooseAlert
 * picks the alert by which texts are present. The history of reported codes and the parameter text
 * are shared state that lasts between calls.
 */
#include "foundation/failure/FailureAlert.h"

#include <optional>
#include <string_view>

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/strings/ParameterMarkers.h"

namespace {

enum FailureAlertID : int16_t {
    kAlertAllTexts = 180,
    kAlertNoRecovery = 181,
    kAlertNoExplanation = 182,
    kAlertRecoveryOnly = 183,
    kAlertNoMessage = 184,
    kAlertExplanationOnly = 185,
};

struct AlertTexts {
    std::string explanation;
    std::string recovery;
    std::string message;
};

// The two codes reported last and the tick of the last report.
struct ReportHistory {
    int16_t last = 0;
    int16_t beforeLast = 0;
    // How many of the two codes are real, from 0 to 2; it keeps the initial zeros from matching a
    // reported code 0.
    int remembered = 0;
    uint32_t lastTick = 0;
};
ReportHistory gHistory;
std::string gParameterText;

constexpr char kParameterMarker = '3';

std::string Capped(std::string text) {
    if (text.size() > kAlertTextCapacity) text.resize(kAlertTextCapacity);
    return text;
}

// Fills the texts that the message word names; answers the alert it names, if any.
std::optional<int16_t> DecodeMessage(int16_t code, int32_t message, AlertTexts* texts,
                                     int16_t* recoveryCode) {
    // Split as unsigned, then each half is read as signed: 0xFFFD0005 gives high -3 and low 5, so
    // 5 is looked up as the message and also becomes the recovery code.
    const auto word = static_cast<uint32_t>(message);
    const auto high = static_cast<int16_t>(word >> 16);
    const auto low = static_cast<int16_t>(word & 0xFFFF);
    const AlertHooks& services = GetFoundationHooks().alerts;
    switch (high) {
        case 0:
            if (low != 0) texts->message = Capped(services.getCommandText(word & 0xFFFF));
            return std::nullopt;
        case -1:
            texts->explanation = std::to_string(code);
            // Naming the alert makes ReportFailure skip the table lookups and ChooseAlert, so
            // recovery and message stay empty.
            return low;
        case -3:
            *recoveryCode = low;
            [[fallthrough]];
        case -2:
            FindErrorText(low, kMessageTable, &texts->message);
            return std::nullopt;
        default:
            texts->message = Capped(services.getIndexedString(high, low));
            return std::nullopt;
    }
}

int16_t ChooseAlert(const AlertTexts& texts) {
    const bool explanation = !texts.explanation.empty();
    const bool recovery = !texts.recovery.empty();
    if (!texts.message.empty()) {
        if (!explanation) return kAlertNoExplanation;
        return recovery ? kAlertAllTexts : kAlertNoRecovery;
    }
    // Also the answer when no text was found at all.
    if (!explanation) return kAlertRecoveryOnly;
    return recovery ? kAlertNoMessage : kAlertExplanationOnly;
}

bool IsRepeat(int16_t code, uint32_t now) {
    const bool known = (gHistory.remembered >= 1 && code == gHistory.last) ||
                       (gHistory.remembered >= 2 && code == gHistory.beforeLast);
    // The unsigned difference holds across a wrap of the tick: from 0xFFFFFFF0 to 0x10 is 32
    // ticks.
    return known && now - gHistory.lastTick <= kRepeatTicks;
}

void Remember(int16_t code, uint32_t now) {
    // A repeated code takes both places: after 5 then 7, another 7 leaves 7 and 7, and 5 is
    // forgotten.
    gHistory.beforeLast = gHistory.last;
    gHistory.last = code;
    if (gHistory.remembered < 2) ++gHistory.remembered;
    // A repeat renews the tick too, so a code that keeps returning within 180 ticks goes on
    // beeping without a new alert.
    gHistory.lastTick = now;
}

void ReportFailure(int16_t code, int32_t message) {
    AlertTexts texts;
    int16_t recoveryCode = code;
    std::optional<int16_t> alertID = DecodeMessage(code, message, &texts, &recoveryCode);
    if (!alertID) {
        FindErrorText(code, kExplanationTable, &texts.explanation);
        FindErrorText(recoveryCode, kRecoveryTable, &texts.recovery);
        alertID = ChooseAlert(texts);
    }
    // Replaced only after the alert is chosen, so the parameter text has no influence on which
    // alert is shown.
    for (std::string* text : {&texts.explanation, &texts.recovery, &texts.message})
        ReplaceParameterMarker(text, kParameterMarker, gParameterText, kAlertTextCapacity);
    const AlertHooks& services = GetFoundationHooks().alerts;
    const uint32_t now = services.readTickCount();
    if (IsRepeat(code, now)) {
        services.beep();
    } else {
        services.showAlertWithParams(*alertID, texts.explanation, texts.recovery, texts.message,
                                     true);
    }
    // Reached only if the alert or beep came back without a failure; a report that failed is not
    // remembered.
    Remember(code, now);
}

}  // namespace

void SetFailureParameterText(std::string_view text) {
    gParameterText = Capped(std::string(text));
}

void ShowFailureAlert(int16_t code, int32_t message) {
    bool failed = false;
    {
        // This frame makes a failure inside the report throw to the handler here. Its block ends
        // before the raise below, which therefore goes to the caller's frame.
        CatchFrame frame;
        try {
            ReportFailure(code, message);
        } catch (const std::exception&) {
            failed = true;
        }
    }
    // Cleared before the raise, which may leave the function at once.
    gParameterText.clear();
    // Raised outside the handler: the next frame may resume by a jump.
    if (failed) RaiseFailure(kFailGeneral, 0);
}
