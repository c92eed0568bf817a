#pragma once
#include <cstdint>
#include <string>

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/strings/TextSettings.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace test_support {

using ::RaisedCode;

// A Japanese system whose code page has the Shift-JIS lead bytes, for the life of the
// object.
class JapaneseSystem {
public:
    JapaneseSystem() { GetFoundationHooks().text.doubleByteInfo = Info; }
    ~JapaneseSystem() { GetFoundationHooks().text.doubleByteInfo = WesternSystem; }

private:
    static DoubleByteInfo Info() { return DoubleByteInfo{0x0411, {0x81, 0x9F, 0xE0, 0xFC, 0}}; }
};

// A user whose decimal separator is ',', for the life of the object.
class CommaSeparator {
public:
    CommaSeparator() { GetFoundationHooks().text.readProfile = Read; }
    ~CommaSeparator() { GetFoundationHooks().text.readProfile = ReadDefaultProfile; }

private:
    static void Read(const char*, const char*, const char*, char* buffer, int32_t size) {
        if (size >= 2) buffer[0] = ',', buffer[1] = '\0';
    }
};

// The text in double quotes, a backslash before each '\\', '"' and 0x01, as streams write it.
inline std::string QuotedForm(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"' || c == '\x01') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace test_support
