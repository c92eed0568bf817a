#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/memory/PooledObject.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/text/RStreamable.h"
#include "framework/workspaces/WorkspaceText.h"
#include "platform/windows/RNativeWindow.h"

class RDocument;
class RWindow;
class RWorkspaceManager;

// Which windows a capture or an application touches.
enum WorkspaceKind : int16_t {
    kWorkspaceFreeWindows = 0,      // the windows that belong to no document
    kWorkspaceDocumentWindows = 1,  // the windows of one document
    kWorkspaceAllWindows = 2,
};

// Whether a window with or without a document takes part under the kind.
constexpr bool WorkspaceKindConcerns(int16_t kind, bool hasDocument) {
    return kind == kWorkspaceAllWindows || (kind == kWorkspaceDocumentWindows && hasDocument) ||
           (kind == kWorkspaceFreeWindows && !hasDocument);
}

// The saved placement of one window: a 'winf' block.
class RWorkspaceWindow : public PooledObject, public RStreamable {
public:
    static constexpr uint32_t kTag = FourCharCode("winf");

    RWorkspaceWindow();
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;
    uint32_t GetTag() const override { return kTag; }
    void CopyFrom(const RWorkspaceWindow& other);

    uint32_t type = kAnyItemTag;
    NativeWindowSpec placement;
    bool shown = true;
    int16_t anchorCorner = 0;
    int16_t anchorReference = 0;
    WorkspaceText extraInfo;
    bool used = false;
};

// One workspace: a 'work' block.
class RWorkspaceDock : public PooledObject, public RStreamable {
public:
    static constexpr uint32_t kTag = FourCharCode("work");
    static constexpr int16_t kCurrentVersion = 350;
    static constexpr int16_t kUnversioned = 300;
    static constexpr int32_t kNameCapacity = 31;

    RWorkspaceDock();
    ~RWorkspaceDock() override;

    void ReadTag(uint32_t tag, RStream& stream) override;
    void ReadListItem(uint32_t tag, RStream& stream, PointerList* list) override;
    void WriteFields(RStream& stream) override;
    void WriteListItem(uint32_t tag, RStream& stream, PointerList* list, int32_t index) override;
    uint32_t GetTag() const override { return kTag; }

    // Places the program's windows as the workspace says; document (or the first document
    // met) decides which document's windows take part.
    void Apply(int16_t kind, RDocument* document);
    RWorkspaceDock* MakeCopy(const RString& name) const;
    RWorkspaceWindow* AddWindowRecord();
    int32_t CountWindowRecords() const { return windows_.Count(); }
    RWorkspaceWindow* GetWindowRecord(int32_t index) const {
        return static_cast<RWorkspaceWindow*>(windows_.At(index));
    }

    RString31 name;
    ShortRect frame;
    int16_t frameState;
    int16_t screenH = 32000;
    int16_t screenV = 32000;
    int16_t version = kUnversioned;
    int16_t toolbarState = 0;
    int16_t toolbarsShown = 0;
    WorkspaceText dockText;
    RWorkspaceManager* manager = nullptr;

private:
    void CollectWindows(RDocument** document);
    void ApplyRecord(RWorkspaceWindow* record, RWindow* window);

    PointerList windows_;
    PointerList collected_;
};
