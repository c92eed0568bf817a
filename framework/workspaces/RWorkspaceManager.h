#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/memory/PooledObject.h"
#include "foundation/text/RStreamable.h"
#include "framework/workspaces/RWorkspaceDock.h"
#include "framework/workspaces/WorkspaceDialogs.h"

class RDocument;

// The user's named workspaces (the Workspace menu's items from the fourth on) and the two
// built-in ones, "System Palettes" and "Default Document". The current list is the user
// list except while an operation on the built-in list runs. Temporary managers (a scene's
// layout) carry menu number -1 and leave the menu alone.
class RWorkspaceManager : public PooledObject, public RStreamable {
public:
    static constexpr int16_t kMenuID = 63;
    static constexpr int16_t kTemporaryMenu = -1;
    static constexpr int16_t kFirstWorkspaceItem = 4;
    static constexpr int32_t kSaveCommand = 401;
    static constexpr int32_t kManageCommand = 402;
    static constexpr int32_t kWorkspaceCommand = 407;
    static constexpr int16_t kNameBaseList = 1703;
    static constexpr uint32_t kUserSectionTag = FourCharCode("wkmg");
    static constexpr uint32_t kBuiltInSectionTag = FourCharCode("ApWS");
    static constexpr uint32_t kListTag = FourCharCode("wlst");
    static constexpr uint32_t kFactoryType = FourCharCode("prwk");

    explicit RWorkspaceManager(int16_t menuID = kMenuID);
    ~RWorkspaceManager() override;

    bool DoMenuCommand(int32_t command);
    void PrepareMenus();
    void UpdateWorkspaceMenu();
    void SaveCurrentArrangement();
    void ManageWorkspaces();
    // The workspace at the position (from 1) of the current list, on the front document's
    // windows when that document allows it, else on the windows of no document.
    void ApplyAt(int32_t position);
    bool ApplySystemPalettes();
    // The scene's own record when there is one, else "Default Document".
    void ApplyDocumentLayout(RDocument* document, RWorkspaceDock* record);
    RWorkspaceDock* CreateWorkspace(const RString& name, int16_t kind);

    // 'wkmg' with the user list, then 'ApWS' with the built-in list.
    void WriteTo(RStream& stream) override;
    void ReadSection(uint32_t tag, RStream& stream);
    void ReadTag(uint32_t tag, RStream& stream) override;
    void ReadListItem(uint32_t tag, RStream& stream, PointerList* list) override;
    void WriteListItem(uint32_t tag, RStream& stream, PointerList* list, int32_t index) override;
    // 'wkmg' { 'wlst' {...} } of the list.
    void WriteSection(RStream& stream, uint32_t tag, PointerList& list);
    void LoadBuiltInWorkspaces();
    void LoadResourceWorkspaces();

    const PointerList& GetUserList() const { return userList_; }
    const PointerList& GetBuiltInList() const { return builtInList_; }
    RWorkspaceDock* FindBuiltIn(const char* name) const;
    bool CapturesOnWrite() const { return captureOnWrite_; }
    int16_t GetMenuID() const { return menuID_; }
    // The dialogs of the Save and Manage commands; the template dialogs unless set.
    void SetDialogs(WorkspaceDialogs* dialogs) { dialogs_ = dialogs; }
    // Takes the first workspace of the user list out of the manager.
    RWorkspaceDock* TakeFirst();

private:
    template <typename Body>
    void WithBuiltInList(Body&& body);
    void SetDefaultDocument(RWorkspaceDock* workspace);
    void RemoveBuiltIn(const char* name);
    WorkspaceDialogs& Dialogs();

    PointerList userList_;
    PointerList builtInList_;
    PointerList* current_ = &userList_;
    bool captureOnWrite_ = true;
    int16_t menuID_;
    WorkspaceDialogs* dialogs_ = nullptr;
};

// The first workspace of a 'wkmg' block (the stream at its "{"), or null when it has none.
RWorkspaceDock* ReadWorkspaceManager(RStream& stream);
// Captures the front document's windows, writes them as 'wkmg' {...} and answers the record.
RWorkspaceDock* WriteDocumentWindowsRecord(RStream& stream);
void FreeWorkspaceRecord(RWorkspaceDock* record);
