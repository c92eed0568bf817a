/*
 * Implements the fixture and the recording window layer that the document tests share. SetUp
 * routes alerts and window calls to recorders, the tests script answers and read the notes, and
 * TearDown frees what is left before it closes the resource file.
 */
#include "tests/framework/documents/DocumentTestSupport.h"

#include <algorithm>

#include "foundation/hooks/FoundationHooks.h"
#include "foundation/resources/ResourceChain.h"

namespace documents_test {

// Static because the alert hook is a lambda without captures, which cannot reach a fixture object;
// SetUp therefore clears them for each test.
std::deque<int16_t> DocumentTest::answers_;
std::vector<int16_t> DocumentTest::alerts_;
std::array<std::string, 3> DocumentTest::lastAlertTexts_;

void RecordingWindows::CloseWindow(RWindow* window) {
    open.erase(std::remove(open.begin(), open.end(), window), open.end());
    // The document drops its pointer before the window is freed.
    if (RDocument* document = window->GetDocument()) document->RemoveWindow(window);
    delete window;
}

void RecordingWindows::SetTitleParameter(RWindow*, const RString& text) {
    titles.emplace_back(text.GetBuffer());
}

void DocumentTest::SetUp() {
    FrameworkTest::SetUp();
    data_ = OpenResourceFile(VELMORA_DATA_FILE);
    ASSERT_NE(data_, nullptr);
    SetCurrentResourceFile(data_);
    SetDocumentWindows(&windows_);
    answers_.clear();
    alerts_.clear();
    lastAlertTexts_ = {};
    GetFoundationHooks().alerts.showAlertWithParams =
        [](int16_t id, std::string_view text0, std::string_view text1,
           std::string_view text2, bool) -> int16_t {
        alerts_.push_back(id);
        lastAlertTexts_ = {std::string(text0), std::string(text1), std::string(text2)};
        if (answers_.empty()) return 2;
        const int16_t answer = answers_.front();
        answers_.pop_front();
        return answer;
    };
}

void DocumentTest::TearDown() {
    // Both loops run over copies, since closing or deleting shrinks the list itself. Windows go
    // first because CloseWindow still calls RemoveWindow on their document.
    for (RWindow* window : std::vector<RWindow*>(windows_.open)) windows_.CloseWindow(window);
    for (RDocument* document : std::vector<RDocument*>(application.documents)) delete document;
    SetDocumentWindows(nullptr);
    // The current file is switched back before data_ is closed.
    SetCurrentResourceFile(resources);
    CloseResourceFile(data_);
    FrameworkTest::TearDown();
}

RWindow* DocumentTest::AddWindowTo(RDocument* document) {
    auto* window = new framework_test::TestWindow;
    window->SetNextHandler(document);
    window->SetDocument(document);
    document->AddWindow(window);
    windows_.open.push_back(window);
    return window;
}

std::pair<int16_t, int32_t> DocumentTest::FailureOf(const std::function<void()>& body) {
    // Code 0 is taken by silent cancels, so success needs a pair of its own.
    if (std::optional<CaughtFailure> failure = CatchFailure(body))
        return {failure->code, failure->message};
    return {1, 1};
}

}  // namespace documents_test
