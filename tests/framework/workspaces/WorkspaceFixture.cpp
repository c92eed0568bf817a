/*
 * Gives the workspace tests windows, documents and an application that keep their state in plain
 * fields, and helpers that turn workspaces into text and back. SetUp puts the scripted application
 * in place; the windows and documents a test adds stay in the fixture's lists until TearDown
 * deletes them. Written and ReadUserSection reset the text settings first, so one call does not
 * depend on the one before.
 */
#include "tests/framework/workspaces/WorkspaceFixture.h"

#include "foundation/memory/Memory.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "framework/windows/WindowList.h"

namespace workspace_test {

// Packs four characters with the first in the highest byte: "pal1" becomes 0x70616C31. The cast to
// uint8_t keeps a character above 0x7F from spreading its sign bit over the others.
uint32_t Code(const char* text) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 |
           static_cast<uint8_t>(text[3]);
}

ScriptedWindow::ScriptedWindow(uint32_t type, RDocument* document, ShortRect frame, bool shown,
                               bool saved)
    : frame(frame), shown(shown) {
    templateID_ = type;
    savedWithWorkspace_ = saved;
    // A window without a document counts as floating, which makes it a palette for these tests.
    spec_.floating = document == nullptr;
    AddToWindowList(this);
    if (document != nullptr) SetDocument(document);
}

ScriptedWindow::~ScriptedWindow() = default;

void ScriptedWindow::GetPlacement(NativeWindowSpec* placement) {
    placement->floating = spec_.floating;
    placement->bounds = frame;
    placement->zoomState = NativeWindowSpec::kNormal;
}

void ScriptedWindow::SetPlacement(const NativeWindowSpec& placement) {
    frame = placement.bounds;
    // The count shows that a window was placed at all, which the frame cannot show when it
    // receives the value it already had.
    ++placements;
}

void ScriptedWindow::WriteWorkspaceState(RStream& stream) {
    TaggedText::PutTokenLong(stream, Code("levl"), level);
}

void ScriptedWindow::ReadWorkspaceState(RStream& stream) {
    char token[TaggedText::kTokenBufferSize];
    // The level changes only if the first token is 'levl'; with empty or other text it keeps its
    // value.
    if (TaggedText::ReadToken(stream, token, false) == 0 &&
        TaggedText::TokenToTag(token) == Code("levl"))
        level = TaggedText::GetLong(stream);
}

RWindow* ScriptedApplication::MakeWindowByKind(int16_t kind, RDocument*, RWorkspaceWindow* record,
                                               bool*, PointerList*) {
    // The request is noted even when made is null, so a test can check what was asked for without
    // supplying a window.
    asked.emplace_back(kind, record->type);
    return made;
}

void WorkspaceTest::SetUp() {
    FrameworkTest::SetUp();
    SetApplication(&app);
}

void WorkspaceTest::TearDown() {
    // Windows go before the documents they were attached to.
    for (ScriptedWindow* window : windows) delete window;
    for (WorkspaceDocument* document : documents) delete document;
    if (data != nullptr) {
        // The earlier file becomes current again before the data file is closed, so the current
        // file is never a closed one.
        SetCurrentResourceFile(resources);
        CloseResourceFile(data);
    }
    FrameworkTest::TearDown();
}

ScriptedWindow* WorkspaceTest::AddWindow(const char* type, RDocument* document, ShortRect frame,
                                         bool shown, bool saved) {
    // The fixture owns the window; tests use the pointer but must not delete it.
    windows.push_back(new ScriptedWindow(Code(type), document, frame, shown, saved));
    return windows.back();
}

WorkspaceDocument* WorkspaceTest::AddDocument() {
    documents.push_back(new WorkspaceDocument);
    return documents.back();
}

void WorkspaceTest::UseDataFile() {
    data = OpenResourceFile(VELMORA_DATA_FILE);
    ASSERT_NE(data, nullptr);
    SetCurrentResourceFile(data);
}

std::string WorkspaceTest::Written(const std::function<void(RStream&)>& write) {
    RMemoryStream stream;
    TaggedText::ResetSettings(true);
    write(stream);
    // The length is read before the buffer is detached. The detached bytes belong to this
    // function, which copies and then frees them.
    const int32_t length = stream.GetOffset();
    uint8_t* bytes = stream.DetachBuffer();
    std::string text(reinterpret_cast<char*>(bytes), static_cast<size_t>(length));
    FreeMemory(bytes);
    return text;
}

void WorkspaceTest::ReadUserSection(RWorkspaceManager& manager, const std::string& text) {
    // The text is passed as a C string and so ends at its first NUL; a test with NULs inside must
    // build its own stream with a length.
    RMemoryStream stream(text.c_str());
    TaggedText::ResetSettings(true);
    manager.ReadSection(RWorkspaceManager::kUserSectionTag, stream);
}

}  // namespace workspace_test
