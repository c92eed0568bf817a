/*
 * Builds, links and takes down the tree of views, from plain values or from a template stream.
 * Both ways of building join a superview through AddSubview, which stores the view in the list and
 * lets SetSuperview set up the handler chain and the port mapping; RemoveSubview undoes this, and
 * the destructor goes through it too. Questions about the root, the window and the selection climb
 * the superview chain, while opening, closing and attaching a window run down to the subviews.
 * ReadFrom sets no document, so a tree read from a template gets one from a later SetDocumentTree.
 * Subview indexes start at 1.
 */
#include "framework/views/RView.h"

#include "foundation/failure/Failure.h"
#include "foundation/hooks/FoundationHooks.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/streams/RStream.h"
#include "framework/application/RDocument.h"
#include "framework/drawers/RDrawerList.h"
#include "framework/views/TemplateObjects.h"
#include "framework/windows/RWindow.h"
#include "platform/toolbox/DialogUnits.h"
#include "platform/toolbox/FocusSaving.h"
#include "platform/toolbox/ToolboxCursors.h"

REGISTER_CLASS(RView)

namespace {

// The cursor of a template's cursor code.
int16_t CursorFromTemplate(int16_t code) {
    // Code -1 gives the arrow, while a code without a case, such as 0 or 2, gives -1, which is
    // also the default of cursorID_.
    switch (code) {
        case 1:
            return kIBeamCursor;
        case 4:
            return kWaitCursor;
        case -1:
            return kArrowCursor;
        default:
            return -1;
    }
}

// A 'CMNU' number of 1 in a template means the view has no context menu of its own.
constexpr int16_t kTemplateNoMenu = 1;

LongPoint ReadLongPoint(RObjectStream& stream) {
    const int32_t v = stream.ReadLong();
    return {v, stream.ReadLong()};
}

void Scale(LongPoint* point) {
    ScaleFromDialogUnits(&point->h, &point->v);
}

// A view that goes away or leaves its window hands the target back to the application.
void PassTargetToApplication(const REventHandler* view) {
    ApplicationHooks& application = GetFoundationHooks().application;
    if (application.getTarget() == view) application.setTarget(application.getApplication());
}

}  // namespace

RView::RView() = default;

// Subviews are deleted from the last to the first. Each one calls RemoveSubview on this view, so
// the count drops until GetSubviewAt finds nothing at index 0 and the loop ends. The view leaves
// its superview before its drawers are released, because SetSuperview still sends them
// WindowChanged.
RView::~RView() {
    beingDestroyed_ = true;
    while (RView* last = GetSubviewAt(subviews_.Count())) delete last;
    ClearFocus();
    FocusRef::ViewDestroyed(this);
    focusRef_ = nullptr;
    PassTargetToApplication(this);
    if (superview_ != nullptr) superview_->RemoveSubview(this);
    if (drawers_ != nullptr) {
        RDrawerList* drawers = drawers_;
        // Cleared before the call, so that code reached from ReleaseDrawers finds no list on this
        // view. The document pointer below is treated the same way.
        drawers_ = nullptr;
        drawers->ReleaseDrawers(this);
        delete drawers;
    }
    if (document_ != nullptr) {
        RDocument* document = document_;
        document_ = nullptr;
        document->RemoveView(this);
    }
}

void RView::InitFromValues(RView* view, RDocument* document, RView* superview,
                           const LongPoint& location, const LongPoint& size,
                           int32_t horizontalDeterminer, int32_t verticalDeterminer) {
    // Set before AddSubview, so that SetSuperview finds a next handler in place and leaves it
    // alone.
    view->SetNextHandler(superview);
    view->location_ = location;
    view->size_ = size;
    view->SetDeterminers(horizontalDeterminer, verticalDeterminer);
    CatchFrame frame;
    try {
        if (superview != nullptr) superview->AddSubview(view);
        view->SetDocument(document);
    } catch (const FailureException& failure) {
        // The destructor also takes the view out of a superview or document it had already joined.
        // The view must therefore come from new, and the caller must not touch it after a failure.
        delete view;
        RaiseFailure(failure.code, failure.message);
    }
}

void RView::ReadFrom(RObjectStream& stream) {
    TemplateNestingGuard nesting;
    if (!nesting.Entered()) return;
    REventHandler::ReadFrom(stream);
    ReadFields(stream);
    ReadSubviews(stream);
}

void RView::ReadFields(RObjectStream& stream) {
    stream.ReadShort();
    LongPoint location = ReadLongPoint(stream);
    LongPoint size = ReadLongPoint(stream);
    // The record holds the vertical determiner first, the reverse of the parameter order of
    // SetDeterminers.
    verticalDeterminer_ = stream.ReadByte();
    horizontalDeterminer_ = stream.ReadByte();
    shown_ = stream.ReadByte() != 0;
    wantsTarget_ = stream.ReadByte() != 0;
    acceptsMouse_ = stream.ReadByte() != 0;
    subviewsAcceptMouse_ = stream.ReadByte() != 0;
    cursorID_ = CursorFromTemplate(stream.ReadShort());
    secondKind_ = stream.ReadByte() != 0;
    subviewsSecondKind_ = stream.ReadByte() != 0;
    helpID_ = stream.ReadShort();
    const int16_t menu = stream.ReadShort();
    contextMenuID_ = menu == kTemplateNoMenu ? -1 : menu;

    int32_t index = 0;
    // The view has no use for this object, but it must be read for the later fields to be found in
    // their place.
    DiscardNewObject(ReadNewObject(stream, &index), index);
    RObject* drawers = ReadNewObject(stream, &index);
    // ReadNewObject gives null for a back reference, so a list adopted here was created by this
    // read and the destructor may delete it. An object of another class, or a second list, is
    // discarded.
    if (auto* list = dynamic_cast<RDrawerList*>(drawers); list != nullptr && drawers_ == nullptr)
        drawers_ = list;
    else
        DiscardNewObject(drawers, index);
    templateValue_ = stream.ReadLong();
    stream.ReadFourCharCode();

    if (UsesDialogUnits()) {
        const bool convertsLocation = ConvertsLocationFromDialogUnits();
        const bool convertsSize = ConvertsSizeFromDialogUnits();
        if (convertsLocation && convertsSize) {
            // Corners are converted on their own, so rounding moves no far edge by more
            // than one unit.
            LongPoint farCorner;
            // With location 10, size 20 and a factor of 1.5, the corners 10 and 30 become 15 and
            // 45, and the size is their difference, 30.
            location.Plus(&farCorner, size);
            Scale(&location);
            Scale(&farCorner);
            farCorner.Minus(&size, location);
        } else {
            if (convertsLocation) Scale(&location);
            if (convertsSize) Scale(&size);
        }
    }
    location_ = location;
    size_ = size;
}

void RView::ReadSubviews(RObjectStream& stream) {
    // Taken as unsigned, so a stored -1 means 65535 entries; the end of the stream then stops the
    // loop.
    const auto count = static_cast<uint16_t>(stream.ReadShort());
    for (uint16_t i = 0; i < count && !stream.GetStream().AtEnd(); ++i) {
        int32_t index = 0;
        RObject* object = ReadNewObjectSkippingUnknown(stream, &index);
        if (auto* view = dynamic_cast<RView*>(object))
            AddSubview(view);
        else
            DiscardNewObject(object, index);
    }
}

// A view that already has a document keeps it, but its subviews and FinishCreate still receive the
// one passed in.
void RView::SetDocumentTree(RDocument* document) {
    if (document_ == nullptr) SetDocument(document);
    for (int32_t i = 1; i <= subviews_.Count(); ++i) GetSubviewAt(i)->SetDocumentTree(document);
    FinishCreate(document);
}

void RView::AddSubview(RView* view) {
    // IndexOf gives 0 for a view that is not in the list, so adding the same view twice changes
    // nothing.
    if (view == nullptr || subviews_.IndexOf(view) != 0) return;
    subviews_.Append(view);
    view->SetSuperview(this);
}

void RView::RemoveSubview(RView* view) {
    FailIfNull(view);
    if (view == nullptr) return;
    // The view is only unlinked, not deleted: from here on the caller owns it. ViewRemoved comes
    // last, when the view no longer has a superview.
    subviews_.Remove(view);
    view->SetSuperview(nullptr);
    ViewRemoved(view);
}

void RView::ViewRemoved(RView* view) {
    if (superview_ != nullptr) superview_->ViewRemoved(view);
}

void RView::SetSuperview(RView* superview) {
    if (superview == superview_) return;
    RView* old = superview_;
    // The cached erase drawer may belong to an ancestor that the view is now leaving.
    if (old != nullptr) ClearEraseDrawerCache();
    ClearFocus();
    superview_ = superview;
    if (superview != nullptr) {
        if (GetNextHandler() == nullptr) SetNextHandler(superview);
        AttachNativeWindow(superview->GetNativeWindow());
        return;
    }
    // Only a link to the old superview is cut; a next handler that was set to something else
    // stays.
    if (GetNextHandler() == old) SetNextHandler(nullptr);
    AttachNativeWindow(nullptr);
    NotifyDrawersDetached();
}

// The window is not stored, since GetNativeWindow asks up the chain. The argument tells whether
// there is one: on null, a view in this tree that is the target gives it up to the application.
void RView::AttachNativeWindow(RNativeWindow* window) {
    for (int32_t i = 1; i <= subviews_.Count(); ++i) GetSubviewAt(i)->AttachNativeWindow(window);
    ComputePortMapping();
    if (window != nullptr) return;
    PassTargetToApplication(this);
}

RView* RView::FindSubview(uint32_t identifier) {
    if (GetViewIdentifier() == identifier) return this;
    for (int32_t i = 1; i <= subviews_.Count(); ++i)
        if (RView* found = GetSubviewAt(i)->FindSubview(identifier)) return found;
    return nullptr;
}

// Searches at any depth, but a view does not count as its own descendant.
bool RView::IsDescendant(const RView* view) const {
    for (int32_t i = 1; i <= subviews_.Count(); ++i) {
        const RView* child = GetSubviewAt(i);
        if (child == view || child->IsDescendant(view)) return true;
    }
    return false;
}

RView* RView::FindFirstWantingTarget() {
    if (WantsToBeTarget()) return this;
    for (int32_t i = 1; i <= subviews_.Count(); ++i)
        if (RView* found = GetSubviewAt(i)->FindFirstWantingTarget()) return found;
    return nullptr;
}

uint32_t RView::GetViewIdentifier() {
    uint32_t identifier = 0;
    GetIdentifier(&identifier);
    return identifier;
}

RView* RView::GetRootView() {
    return superview_ != nullptr ? superview_->GetRootView() : this;
}

// The answer comes from an override at or above this view; a chain of plain views ends in null.
RWindow* RView::GetWindowView() {
    return superview_ != nullptr ? superview_->GetWindowView() : nullptr;
}

RNativeWindow* RView::GetNativeWindow() {
    return superview_ != nullptr ? superview_->GetNativeWindow() : nullptr;
}

RCommandContext* RView::GetCommandContext() {
    if (document_ != nullptr) return document_;
    return GetWindowView();
}

void RView::SetDocument(RDocument* document) {
    // Null is ignored, so a document cannot be taken away through this call.
    if (document == nullptr || document == document_) return;
    document_ = document;
    document->AddView(this);
}

void RView::Open() {
    for (int32_t i = 1; i <= subviews_.Count(); ++i) GetSubviewAt(i)->Open();
}

void RView::Close() {
    // Sent while the subviews are still open.
    Changed(28, this);
    for (int32_t i = 1; i <= subviews_.Count(); ++i) GetSubviewAt(i)->Close();
}

// The document is told only by a view without a superview, so a subview's own document is passed
// over here.
void RView::SelectionChanged(RObject* source) {
    if (superview_ != nullptr)
        superview_->SelectionChanged(source);
    else if (document_ != nullptr)
        document_->SelectionChanged(source);
}
