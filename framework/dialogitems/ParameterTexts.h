#pragma once
#include <string>

class RString;

// The four process-wide texts that replace the markers "^0" to "^3" in static texts and
// alert items as they are drawn; empty at start. A text of more than 31 bytes fails with
// -7 and leaves all four as they were.
void SetAlertParameterTexts(const RString& text0, const RString& text1, const RString& text2,
                            const RString& text3);
// Text 0 to 3; the empty text for any other number.
std::string GetAlertParameterText(int number);
// The text with its markers replaced by the parameter texts.
void SubstituteAlertParameters(RString* text);
