/*
 * Builds the small windowing world the event tests run in: a frame with an MDI client, program
 * windows with placeholder objects, and hooks that record what the translation hands over.
 * Messages enter either from the queue, through TakeEvent and TakeEvents, or as if a window
 * procedure had received them, through SendThrough. The results show up as returned events, in
 * `handled`, in the application's queue or in `passedOn`. The hooks and window procedures have no
 * access to the test instance, so they share statics that SetUp must reset before each test.
 */
#include "tests/platform/events/EventFixture.h"

#include "foundation/hooks/FoundationHooks.h"
#include "platform/events/InputState.h"
#include "platform/toolbox/ShellWindows.h"
#include "platform/toolbox/ToolboxInput.h"

namespace events_test {

std::vector<std::unique_ptr<REvent>> EventTest::handled;
std::vector<UINT> EventTest::passedOn;
int EventTest::menuSetups = 0;
bool EventTest::quitBlocked = false;

namespace {

HWND frameClient = nullptr;
QueueingApplication* currentApplication = nullptr;
std::vector<std::pair<HWND, WNDPROC>> recordedProcedures;

// Records the message first and then calls the procedure that RecordPassedOn replaced, so the
// window still behaves as before. A window without an entry falls back to the default procedure.
LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    EventTest::passedOn.push_back(message);
    for (auto& [handle, procedure] : recordedProcedures)
        if (handle == window) return CallWindowProcA(procedure, window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The client has to be made while the frame is being created, because SetUp reads
    // `frameClient` as soon as CreateWindowExA returns.
    if (message == WM_CREATE) {
        CLIENTCREATESTRUCT settings{nullptr, 30000};
        frameClient = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                      window, reinterpret_cast<HMENU>(1), nullptr, &settings);
    }
    return DefFrameProcA(window, frameClient, message, wParam, lParam);
}

}  // namespace

RWindow* WindowObjects::FindWindowObject(HWND window) {
    // `handles` and `targets` run in parallel: the handle at index i belongs to the target at
    // index i. The result is really an event handler under another pointer type, which
    // GetWindowTarget casts back, so it must not be used as a window.
    for (size_t i = 0; i < handles.size(); ++i)
        if (handles[i] == window) return reinterpret_cast<RWindow*>(targets[i].get());
    return nullptr;
}

REventHandler* WindowObjects::GetWindowTarget(RWindow* window) {
    return reinterpret_cast<REventHandler*>(window);
}

bool WindowObjects::GetWindowSizeLimits(RWindow*, ShortRect* limits) {
    *limits = sizeLimits;
    return !sizeLimits.IsZero();
}

bool WindowObjects::GetWindowGrowBox(RWindow*, ShortRect* rect) {
    *rect = growBox;
    return !growBox.IsZero();
}

void EventTest::SetUp() {
    WinsysTest::SetUp();
    ResetPlatformInputState();
    handled.clear();
    passedOn.clear();
    recordedProcedures.clear();
    menuSetups = 0;
    quitBlocked = false;
    currentApplication = &application;
    ApplicationHooks& hooks = GetFoundationHooks().application;
    // The lambda captures nothing and finds the current test's application through the static
    // pointer, which TearDown sets back to null.
    hooks.getApplication = [] { return static_cast<RCommandContext*>(currentApplication); };
    // As the application does, the event is freed once handled; the test keeps a copy.
    hooks.handleEventObject = [](REvent* event) {
        handled.push_back(std::make_unique<REvent>(*event));
        delete event;
    };
    hooks.isQuitBlocked = [] { return quitBlocked; };
    GetFoundationHooks().menus.runMenuSetup = [] { ++menuSetups; };
    WNDCLASSA frameClass{CS_DBLCLKS, FrameProc, 0,       0,       nullptr,
                         nullptr,    nullptr,   nullptr, nullptr, "EventFrame"};
    RegisterClassA(&frameClass);
    frame = CreateWindowExA(0, "EventFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                            480, nullptr, nullptr, nullptr, nullptr);
    client = frameClient;
    SetShellWindows(frame, client);
    SetToolboxClient(&objects_);
}

void EventTest::TearDown() {
    // The native windows go before their owners, because each was created with a raw pointer to
    // its owner.
    natives_.clear();
    owners_.clear();
    ReleaseCapture();
    SetToolboxClient(nullptr);
    SetShellWindows(nullptr, nullptr);
    UnregisterWindowClasses();
    SetLeftButtonDown(false);
    SetRightButtonDown(false);
    ResetPlatformInputState();
    handled.clear();
    currentApplication = nullptr;
    WinsysTest::TearDown();
}

HWND EventTest::MakeProgramWindow(int16_t kind, bool shown) {
    NativeWindowSpec spec;
    spec.kind = kind;
    spec.bounds = {40, 40, 200, 300};
    spec.title.AssignNulTerminated(kind == NativeWindowSpec::kDocument ? "Document" : "Dialog");
    // The owner is stored before the native window that refers to it. It lives on the heap, so its
    // address holds when the vector grows.
    owners_.push_back(std::make_unique<FakeOwner>());
    natives_.emplace_back(NewNativeWindow(spec, owners_.back().get()));
    auto* native = static_cast<RWinNativeWindow*>(natives_.back().get());
    objects_.handles.push_back(native->GetHandle());
    objects_.targets.push_back(std::make_unique<REventHandler>());
    // Shown last, so that messages caused by showing the window already find its window object.
    if (shown) native->SetVisible(true, true);
    return native->GetHandle();
}

std::unique_ptr<RWinEvent> EventTest::TakeEvent() {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return nullptr;
    return std::unique_ptr<RWinEvent>(NewEventFromMessage(message, true));
}

std::vector<std::unique_ptr<RWinEvent>> EventTest::TakeEvents() {
    std::vector<std::unique_ptr<RWinEvent>> events;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A null result means that no event was kept for this message, not that the queue is
        // empty, so the loop goes on.
        if (RWinEvent* event = NewEventFromMessage(message, true)) events.emplace_back(event);
        // The application's update would validate the window; a paint comes back until then.
        if (message.message == WM_PAINT) ValidateRect(message.hwnd, nullptr);
    }
    return events;
}

void EventTest::RecordPassedOn(HWND window) {
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    recordedProcedures.emplace_back(window, previous);
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingProc));
}

void EventTest::SendThrough(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG native{window, message, wParam, lParam, GetMessageTime(), {0, 0}};
    // With false as second argument the message does not count as coming from the queue. Null is
    // expected even when an event was built, because such an event goes to the hooks or the
    // application's queue instead of the caller.
    EXPECT_EQ(NewEventFromMessage(native, false), nullptr);
}

}  // namespace events_test
