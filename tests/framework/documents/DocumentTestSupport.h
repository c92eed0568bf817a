#pragma once
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/resources/ResourceFile.h"
#include "framework/documents/DocumentWindows.h"
#include "framework/documents/RDocument.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace documents_test {

// The window layer as documents see it: closing a window frees it, the rest is noted.
class RecordingWindows final : public RDocumentWindows {
public:
    void CloseWindow(RWindow* window) override;
    void BringToFront(RWindow* window) override { broughtToFront.push_back(window); }
    void SetTitleParameter(RWindow*, const RString& text) override;
    bool OpensAtStart(RWindow*) override { return true; }
    void SetWindowMenuItemNumber(RWindow*, int16_t) override {}

    std::vector<RWindow*> open;
    std::vector<RWindow*> broughtToFront;
    std::vector<std::string> titles;
};

// Documents over the framework's test application with the program's own document
// texts. Alerts answer from a script (cancel, 2, once it runs out) and note their IDs
// and the texts (^0, ^1, ^2) of the last;
// windows and documents left at the end are freed, windows first.
class DocumentTest : public framework_test::FrameworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A shown window of the document.
    RWindow* AddWindowTo(RDocument* document);
    // Runs the body and answers the failure's code and message; (1, 1) when none came.
    static std::pair<int16_t, int32_t> FailureOf(const std::function<void()>& body);

    RecordingWindows windows_;
    RResourceFile* data_ = nullptr;
    static std::deque<int16_t> answers_;
    static std::vector<int16_t> alerts_;
    static std::array<std::string, 3> lastAlertTexts_;
};

}  // namespace documents_test
