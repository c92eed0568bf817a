/*
 * Holds one saved workspace, made up of the program frame, the docking text and one record per
 * window, and puts it back onto the running program. Both classes travel as tagged text:
 * WriteFields puts out the tags and ReadTag takes them one at a time, passing those it does not
 * know to RStreamable. Apply restores docks and frame first, then matches open windows to records
 * by template, and last asks the application for windows to fill the records left over. The
 * workspace owns its records, while the open windows in collected_ are only borrowed.
 */
#include "framework/workspaces/RWorkspaceDock.h"

#include "foundation/failure/Failure.h"
#include "foundation/streams/RMemoryStream.h"
#include "framework/application/RApplication.h"
#include "framework/docking/DockManager.h"
#include "framework/windows/RWindow.h"
#include "framework/windows/WindowList.h"
#include "framework/workspaces/WorkspaceAnchoring.h"

using TaggedText::GetBoolean;
using TaggedText::GetLong;
using TaggedText::PutTokenBoolean;
using TaggedText::PutTokenLong;

namespace {

constexpr uint32_t kWindowsTag = FourCharCode("wind");
constexpr uint32_t kDockTag = FourCharCode("dock");
constexpr uint32_t kExtraInfoTag = FourCharCode("exin");

// Numbers are read as longs but kept in 16 bits, so a value outside the range of a short wraps:
// 40000 comes back as -25536.
int16_t GetShort(RStream& stream) {
    return static_cast<int16_t>(GetLong(stream));
}

}  // namespace

RWorkspaceWindow::RWorkspaceWindow() {
    // A record whose text has no 'stat' tag therefore describes a normal window.
    placement.zoomState = NativeWindowSpec::kNormal;
}

// The used mark is left out on purpose: it is working state that Apply resets at the start of each
// run.
void RWorkspaceWindow::CopyFrom(const RWorkspaceWindow& other) {
    type = other.type;
    placement = other.placement;
    shown = other.shown;
    anchorCorner = other.anchorCorner;
    anchorReference = other.anchorReference;
    extraInfo.CopyFrom(other.extraInfo);
}

void RWorkspaceWindow::ReadTag(uint32_t tag, RStream& stream) {
    ShortRect& bounds = placement.bounds;
    switch (tag) {
        case FourCharCode("type"):
            type = static_cast<uint32_t>(GetLong(stream));
            break;
        case FourCharCode("locH"):
            bounds.left = GetShort(stream);
            break;
        case FourCharCode("locV"):
            bounds.top = GetShort(stream);
            break;
        // A size counts from the location read so far.
        case FourCharCode("sizH"):
            bounds.right = WrapShort(bounds.left + GetShort(stream));
            break;
        case FourCharCode("sizV"):
            bounds.bottom = WrapShort(bounds.top + GetShort(stream));
            break;
        case FourCharCode("flot"):
            placement.floating = GetBoolean(stream);
            break;
        case FourCharCode("shwn"):
            shown = GetBoolean(stream);
            break;
        case FourCharCode("stat"):
            placement.zoomState = GetShort(stream);
            break;
        // The two anchor tags are read but not put out by WriteFields, so a record read back from
        // its own output has no anchor, only its placement.
        case FourCharCode("movd"):
            anchorCorner = GetShort(stream);
            break;
        case FourCharCode("movr"):
            anchorReference = GetShort(stream);
            break;
        case kExtraInfoTag:
            extraInfo.ReadBlock(stream);
            break;
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

void RWorkspaceWindow::WriteFields(RStream& stream) {
    const ShortRect& bounds = placement.bounds;
    PutTokenLong(stream, FourCharCode("type"), static_cast<int32_t>(type));
    // Locations go out before sizes because ReadTag adds each size to the location already read.
    // Left 100 and right 400 are written as locH 100 and sizH 300, and read back as 400; with the
    // size first, right would become 300 and stay there.
    PutTokenLong(stream, FourCharCode("locH"), bounds.left);
    PutTokenLong(stream, FourCharCode("locV"), bounds.top);
    PutTokenLong(stream, FourCharCode("sizH"), WrapShort(bounds.right - bounds.left));
    PutTokenLong(stream, FourCharCode("sizV"), WrapShort(bounds.bottom - bounds.top));
    PutTokenBoolean(stream, FourCharCode("flot"), placement.floating);
    PutTokenBoolean(stream, FourCharCode("shwn"), shown);
    PutTokenLong(stream, FourCharCode("stat"), placement.zoomState);
    extraInfo.WriteBlock(stream, kExtraInfoTag);
}

// These are the values a workspace keeps when its text has no frame tags. Without an application
// the frame is left as it was constructed.
RWorkspaceDock::RWorkspaceDock() : name("No Name"), frameState(NativeWindowSpec::kMaximised) {
    if (RApplication* application = GetApplication()) application->GetDefaultFrame(&frame);
}

RWorkspaceDock::~RWorkspaceDock() {
    // The list holds untyped pointers, so the cast is needed for the record's destructor to run.
    // The windows in collected_ are not disposed of, since they do not belong to the workspace.
    windows_.DisposeAll([](void* record) { delete static_cast<RWorkspaceWindow*>(record); });
}

// The record joins the list before anyone fills it, so the workspace already owns it, and frees
// it, if reading or capturing into it fails.
RWorkspaceWindow* RWorkspaceDock::AddWindowRecord() {
    auto* record = FailIfNull(new RWorkspaceWindow);
    windows_.Append(record);
    return record;
}

// The manager is not copied. The caller has to set it on the copy before an Apply that may need
// new windows, or that Apply raises kFailNullObject.
RWorkspaceDock* RWorkspaceDock::MakeCopy(const RString& newName) const {
    auto* copy = FailIfNull(new RWorkspaceDock);
    copy->name.Assign(newName);
    copy->frame = frame;
    copy->frameState = frameState;
    copy->screenH = screenH;
    copy->screenV = screenV;
    copy->version = version;
    copy->toolbarState = toolbarState;
    copy->toolbarsShown = toolbarsShown;
    // A failure while copying the docking text or the records frees the half-made copy, with the
    // records it already owns, before it is raised again.
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            copy->dockText.CopyFrom(dockText);
            for (int32_t i = 1; i <= windows_.Count(); ++i)
                copy->AddWindowRecord()->CopyFrom(*GetWindowRecord(i));
        })) {
        delete copy;
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    return copy;
}

void RWorkspaceDock::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case FourCharCode("name"):
            TaggedText::GetStringInto(stream, name);
            break;
        case kWindowsTag:
            ReadList(RWorkspaceWindow::kTag, stream, &windows_);
            break;
        case FourCharCode("afrb"):
            frame.bottom = GetShort(stream);
            break;
        case FourCharCode("afrl"):
            frame.left = GetShort(stream);
            break;
        case FourCharCode("afrr"):
            frame.right = GetShort(stream);
            break;
        case FourCharCode("afrt"):
            frame.top = GetShort(stream);
            break;
        case FourCharCode("apst"):
            frameState = GetShort(stream);
            break;
        case FourCharCode("sszh"):
            screenH = GetShort(stream);
            break;
        case FourCharCode("sszv"):
            screenV = GetShort(stream);
            break;
        // Text without this tag leaves version at kUnversioned.
        case FourCharCode("vers"):
            version = GetShort(stream);
            break;
        case FourCharCode("TbSt"):
            toolbarState = GetShort(stream);
            break;
        case FourCharCode("TbSw"):
            toolbarsShown = GetShort(stream);
            break;
        case kDockTag:
            dockText.ReadBlock(stream);
            break;
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

// The list argument goes unused because windows_ is the one list this class reads, and
// AddWindowRecord appends to it.
void RWorkspaceDock::ReadListItem(uint32_t, RStream& stream, PointerList*) {
    AddWindowRecord()->ReadFrom(stream);
}

void RWorkspaceDock::WriteFields(RStream& stream) {
    TaggedText::PutTokenString(stream, FourCharCode("name"), name);
    WriteList(kWindowsTag, stream, &windows_);
    // The frame is stored as four edges, not as a location and a size, so these tags can be read
    // in any order.
    PutTokenLong(stream, FourCharCode("afrb"), frame.bottom);
    PutTokenLong(stream, FourCharCode("afrl"), frame.left);
    PutTokenLong(stream, FourCharCode("afrr"), frame.right);
    PutTokenLong(stream, FourCharCode("afrt"), frame.top);
    PutTokenLong(stream, FourCharCode("apst"), frameState);
    PutTokenLong(stream, FourCharCode("sszh"), screenH);
    PutTokenLong(stream, FourCharCode("sszv"), screenV);
    PutTokenLong(stream, FourCharCode("vers"), version);
    PutTokenLong(stream, FourCharCode("TbSt"), toolbarState);
    PutTokenLong(stream, FourCharCode("TbSw"), toolbarsShown);
    dockText.WriteBlock(stream, kDockTag);
}

void RWorkspaceDock::WriteListItem(uint32_t, RStream& stream, PointerList* list, int32_t index) {
    static_cast<RWorkspaceWindow*>(list->At(index))->WriteTo(stream);
}

// Gathers the windows without a document and those of one document. If the caller names none, the
// first saved window that has one decides, and the choice is written back for Apply to use. With
// windows of no document, A, B and A again, the list gets the first, second and fourth.
void RWorkspaceDock::CollectWindows(RDocument** document) {
    collected_.Clear();
    PointerList& list = GetWindowList();
    for (int32_t i = 1; i <= list.Count(); ++i) {
        auto* window = static_cast<RWindow*>(list.At(i));
        if (!window->IsSavedWithWorkspace()) continue;
        RDocument* owner = window->GetDocument();
        if (owner != nullptr && *document == nullptr) *document = owner;
        if (owner == nullptr || owner == *document) collected_.Append(window);
    }
}

void RWorkspaceDock::Apply(int16_t kind, RDocument* document) {
    RApplication* application = FailIfNull(GetApplication());
    // Placing just a document's windows leaves the docks and the program frame alone.
    if (kind != kWorkspaceDocumentWindows) {
        DockManager* docks = GetDockManager();
        if (docks != nullptr && !dockText.IsEmpty())
            dockText.ReadBack([&](RStream& text) { docks->ReadFrom(text); });
        // The saved rectangle is passed over only when the frame is maximised now and is to stay
        // so. Otherwise it is set before the show state.
        const bool bothMaximised = frameState == NativeWindowSpec::kMaximised &&
                                   application->GetFrameShowState() == NativeWindowSpec::kMaximised;
        if (!bothMaximised) application->SetFrameRect(frame, true);
        application->SetFrameShowState(frameState);
    }
    // The same workspace can be applied many times, so marks from an earlier run have to go first.
    for (int32_t i = 1; i <= windows_.Count(); ++i) GetWindowRecord(i)->used = false;
    CollectWindows(&document);
    for (int32_t i = 1; i <= collected_.Count(); ++i) {
        auto* window = static_cast<RWindow*>(collected_.At(i));
        RWorkspaceWindow* match = nullptr;
        // Takes the first free record of the window's template, so two windows of one template get
        // two records, in list order.
        for (int32_t j = 1; j <= windows_.Count() && match == nullptr; ++j) {
            RWorkspaceWindow* record = GetWindowRecord(j);
            if (!record->used && record->type == window->GetTemplateID()) match = record;
        }
        // Marked before the kind is tested, so that a window this kind does not touch still uses
        // up its record. Otherwise the loop further down would ask for a second window in its
        // place.
        if (match != nullptr) match->used = true;
        if (!WorkspaceKindConcerns(kind, window->GetDocument() != nullptr)) continue;
        // An open window that the workspace does not mention is hidden, not closed.
        if (match != nullptr)
            ApplyRecord(match, window);
        else
            window->Show(false, true);
    }
    // The records still unused ask for windows that are not open. The application may answer null
    // for one, which is then passed over.
    for (int32_t j = 1; j <= windows_.Count(); ++j) {
        RWorkspaceWindow* record = GetWindowRecord(j);
        if (record->used) continue;
        // A workspace without a manager, such as a fresh copy or one from TakeFirst, can place
        // open windows but cannot have new ones made.
        if (manager == nullptr) return RaiseFailure(kFailNullObject);
        bool flag = false;
        if (RWindow* made =
                application->MakeWindowByKind(kind, document, record, &flag, &collected_))
            ApplyRecord(record, made);
    }
    collected_.Clear();
}

void RWorkspaceDock::ApplyRecord(RWorkspaceWindow* record, RWindow* window) {
    // The order matters: centring is switched off so that it does not compete with the saved
    // place, and the anchor then works on a window that has its placement. Visibility comes last,
    // so that a hidden window appears with its place and state already restored.
    window->SetPlacement(record->placement);
    window->SetCentring(false, false);
    if (record->anchorCorner != 0)
        WorkspaceAnchoring::AnchorWindow(record->anchorCorner, record->anchorReference, window);
    if (!record->extraInfo.IsEmpty()) {
        // The stream is opened for reading only, which is why the const can be cast away.
        RMemoryStream text(const_cast<uint8_t*>(record->extraInfo.GetBytes()),
                           record->extraInfo.GetLength(), RStream::kReadable);
        window->ReadWorkspaceState(text);
    }
    if (record->shown != window->IsShown()) {
        if (record->shown)
            window->Open();
        else
            window->Show(false, true);
    }
}
