#pragma once
#include <cstdint>
#include <string_view>

#include "foundation/containers/PointerList.h"
#include "foundation/events/RCommandContext.h"
#include "foundation/strings/FixedStrings.h"

class RFileSpec;
class RView;
class RWindow;

// The base of every document: a title, a change count, its windows and views, and the
// file specification it is kept in (not owned). It sits in the handler chain between its
// windows and the application, answers the save and revert commands by posting commands,
// and asks whether changes are to be saved before it closes.
//
// The application lists every document from its construction to its destruction; the
// document's windows are closed, never deleted, by the document.
class RDocument : public RViewDocumentBase {
public:
    static constexpr uint32_t kClassSignature = 0x444F4320;  // 'DOC '
    // Answers of AskSaveChanges.
    static constexpr int16_t kSaveChanges = 1;
    static constexpr int16_t kCancelClose = 2;
    static constexpr int16_t kDiscardChanges = 3;
    // The change that announces a close, and the one of an undo.
    static constexpr int32_t kChangeClosing = 28;
    static constexpr int32_t kChangeUndo = 101;

    RDocument();
    ~RDocument() override;

    virtual uint32_t GetClassSignature() { return kClassSignature; }
    // Discards the content before a revert reads the file again.
    virtual void FreeContent() {}
    virtual void FreeObject(RObject* object) { delete object; }
    virtual bool HasFile(RFileSpec*) { return false; }
    // Makes the content of a document without a file.
    virtual void InitContent() {}
    // Called once a new document has its content.
    virtual void ContentReady(int32_t) {}
    virtual void Open(bool keepClosed);
    virtual void ShowWindows();
    virtual int16_t AskSaveChanges();
    virtual void ReadDocument(uint32_t, int32_t) {}
    virtual void OpenWindows();
    virtual void MakeUntitledTitle(RString& title);
    virtual int32_t GetChangeCount() { return changeCount_; }
    virtual void SetChangeCount(int32_t count);
    virtual void Save(int32_t) {}
    // Raises 35528 unless the other document is this one.
    virtual void CheckSameType(int32_t command, RDocument* other);
    // Asks about changes, then closes every window; the silent failure when the user
    // cancels or a save leaves changes.
    virtual void CloseDocument();
    // CloseDocument, then the document deletes itself.
    virtual void Close();
    virtual void Revert() {}
    virtual void DiscardChanges() {}
    virtual void RelayoutWindows();
    virtual RFileSpec* GetFileSpec() { return fileSpec_; }
    virtual void SetFileSpec(RFileSpec* file);
    virtual void SelectionChanged(RObject*) {}
    virtual void ShowForFile(RFileSpec* file);
    virtual void GetTitle(RString& title);
    virtual void SetTitle(const RString& title);
    virtual void AddView(RView* view);
    virtual void AddWindow(RWindow* window);
    // Closes only this window while another of the document's windows is shown, else
    // the whole document.
    virtual void CloseWindowOf(RWindow* window);
    virtual void RemoveView(RView* view);
    virtual void RemoveWindow(RWindow* window);
    // Lists the document in the menu of every menu bar.
    virtual void SetWindowMenuItem(int16_t menuID);

    void Changed(int32_t change, RObject* changedBy) override;
    bool DoMenuCommand(int32_t number) override;
    void PrepareMenus() override;

    int32_t CountWindows() const { return windows_.Count(); }
    RWindow* GetWindowAt(int32_t index) const { return static_cast<RWindow*>(windows_.At(index)); }
    int32_t CountViews() const { return views_.Count(); }
    bool HasExtraData() const { return extraData_; }
    void SetExtraData(bool extra) { extraData_ = extra; }
    void SetWarnOnShow(bool warn) { warnOnShow_ = warn; }
    bool CommitsBeforeCopy() const { return commitBeforeCopy_; }
    void SetCommitBeforeCopy(bool commit) { commitBeforeCopy_ = commit; }
    // The document kind it was made for (the command number that made it).
    int32_t GetKind() const { return kind_; }
    void SetKind(int32_t kind) { kind_ = kind; }

protected:
    RString255 title_;
    PointerList windows_;
    PointerList views_;
    int32_t changeCount_ = 0;
    bool extraData_ = true;
    bool warnOnShow_ = false;
    bool commitBeforeCopy_ = true;
    RFileSpec* fileSpec_ = nullptr;
    int32_t kind_ = 0;
};

// Raises the silent failure (code 0, message 0x820000), which ends what runs without a
// report.
void RaiseSilentCancel();

// Shows the alert from the application's own resource file with texts for ^0 to ^2;
// answers the item that ended it.
int16_t ShowDocumentAlert(int16_t alertID, std::string_view text0, std::string_view text1 = {},
                          std::string_view text2 = {});
