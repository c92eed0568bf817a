/*
 * Builds view trees from template resources. The resource comes from the server's own file, or
 * else the current one, and is read as a stream of objects whose root must be a view. The root
 * joins its superview and is shifted by the offset; then the tree gets its document and its frames
 * are computed. A failure during those steps deletes the tree and is passed on. Window templates
 * go through the same path and then receive their template ID and target, while the calls that
 * name a file put it in place for the whole build.
 */
#include "framework/views/ViewServer.h"

#include <memory>

#include "foundation/failure/Failure.h"
#include "foundation/objects/ClassRegistry.h"
#include "foundation/objects/RObjectStream.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceFile.h"
#include "foundation/resources/ResourceStream.h"
#include "framework/views/RIncludeView.h"
#include "framework/views/RView.h"
#include "framework/views/TemplateObjects.h"
#include "framework/views/ViewCodes.h"
#include "framework/windows/RWindow.h"
#include "platform/toolbox/DialogUnits.h"

// Filed with the server, which every template read links, since templates alone name them.
REGISTER_CLASS(RIncludeView)
REGISTER_CLASS(RGDState)
REGISTER_CLASS_AS(RGDState, TDrawingEnvironment)

namespace {

// Template positions, sizes and font sizes are in dialog units on every system.
[[maybe_unused]] const bool gDialogUnitsInstalled =
    (InstallDialogUnitsSwitch([] { return true; }), true);

// Makes a file both the server's and the current resource file while it lives.
class ServerFileScope {
public:
    // The members are set before the body runs, so saved_ holds the old file by the time the
    // server gets the new one. This lets scopes nest.
    ServerFileScope(ViewServer& server, RResourceFile* file)
        : server_(server), saved_(server.GetResourceFile()), current_(file) {
        server.SetResourceFile(file);
    }
    // The server's file goes back first; current_ is destroyed after this body.
    ~ServerFileScope() { server_.SetResourceFile(saved_); }
    ServerFileScope(const ServerFileScope&) = delete;
    ServerFileScope& operator=(const ServerFileScope&) = delete;

private:
    ViewServer& server_;
    RResourceFile* saved_;
    CurrentResourceFileScope current_;
};

// Deletes a tree whose building failed, then passes the failure on.
template <typename Body>
void DeleteTreeOnFailure(RView*& root, Body&& body) {
    // The root is taken by reference so that the caller's pointer is null, and not dangling, once
    // the tree is gone.
    CatchFrame frame;
    try {
        body();
    } catch (const FailureException& failure) {
        delete root;
        root = nullptr;
        RaiseFailure(failure.code, failure.message);
    }
}

}  // namespace

ViewServer& GetViewServer() {
    static ViewServer server;
    return server;
}

RResourceStream* ViewServer::GetViewResourceStream(int16_t resourceID) {
    // The server's file wins over the current one. Having neither is a failure, while a resource
    // that cannot be found just gives null.
    RResourceFile* file = file_ != nullptr ? file_ : GetCurrentResourceFile();
    if (file == nullptr) {
        RaiseFailure(kFailNullObject);
        return nullptr;
    }
    RResourceHandle* handle = file->GetResourceInChain(kViewResourceType, resourceID);
    return handle != nullptr ? NewResourceStream(handle) : nullptr;
}

RView* ViewServer::ReadViews(RView* superview, int16_t resourceID, const LongPoint& offset) {
    std::unique_ptr<RResourceStream> stream(GetViewResourceStream(resourceID));
    if (stream == nullptr) return nullptr;
    RObjectStream objects(*stream);
    // The template starts with a short that is not used here, but it must be read to bring the
    // stream to the first object.
    objects.ReadShort();
    return ReadViewTree(objects, superview, offset);
}

RView* ViewServer::ReadViewTree(RObjectStream& stream, RView* superview, const LongPoint& offset) {
    // The template's own reference table: back references never leave it.
    ObjectReferenceTable table;
    CurrentObjectReferenceTable current(&table);
    int32_t index = 0;
    RObject* object = ReadNewObjectSkippingUnknown(stream, &index);
    auto* root = dynamic_cast<RView*>(object);
    // An object of another class cannot be the root; it is discarded along with its table index.
    if (root == nullptr) {
        DiscardNewObject(object, index);
        return nullptr;
    }
    DeleteTreeOnFailure(root, [&] {
        if (superview != nullptr) superview->AddSubview(root);
        // The offset is added to the template's own location: 20 with an offset of 5 gives 25.
        // Nothing is invalidated, as the frames are still to be computed.
        if (offset != LongPoint{}) {
            LongPoint location;
            root->GetLocation().Plus(&location, offset);
            root->SetLocation(location, false);
        }
    });
    return root;
}

RView* ViewServer::CreateViews(RDocument* document, RView* superview, int16_t resourceID,
                               const LongPoint& offset, bool required) {
    // Views that build templates of their own while finishing (include views, tab rows,
    // button rows) nest through here: each such build counts one level.
    TemplateNestingGuard nesting;
    if (!nesting.Entered()) return nullptr;
    RView* root = ReadViews(superview, resourceID, offset);
    // The caller chooses whether a template without views is a failure or a plain null.
    if (root == nullptr) {
        if (required) RaiseFailure(kFailNullObject);
        return nullptr;
    }
    DeleteTreeOnFailure(root, [&] {
        root->SetDocumentTree(document);
        // Runs after the root has joined its superview, because determiners that follow or centre
        // need the superview's size.
        root->RecomputeFrame(false);
    });
    return root;
}

RWindow* ViewServer::CreateViewsByID(int16_t resourceID, RDocument* document) {
    RView* root = CreateViews(document, nullptr, resourceID, {}, true);
    auto* window = dynamic_cast<RWindow*>(root);
    // The tree was built without a superview, so a root that is not a window has no other owner
    // and is deleted here.
    if (window == nullptr) {
        delete root;
        RaiseFailure(kFailNullObject);
        return nullptr;
    }
    // Only a window without an ID of its own takes the resource's. The step through 16 unsigned
    // bits keeps a negative ID from spreading its sign: -1 becomes 65535.
    if (window->GetTemplateID() == kAnyTemplate)
        window->SetTemplateID(static_cast<uint32_t>(static_cast<uint16_t>(resourceID)));
    const uint32_t target = window->GetTargetViewIdentifier();
    // A blank code asks for no target, and a code that matches no subview leaves the target alone.
    if (target != kBlankCode)
        if (RView* view = window->FindSubview(target)) window->SetTarget(view);
    return window;
}

RWindow* ViewServer::CreateViewsByIDFromFile(RResourceFile* file, int16_t resourceID,
                                             RDocument* document) {
    // The scope lasts until the build is done, so templates nested inside this one are looked up
    // from the same file.
    ServerFileScope scope(*this, file);
    return CreateViewsByID(resourceID, document);
}

RView* ViewServer::CreateViewsFromFile(RResourceFile* file, RDocument* document, RView* superview,
                                       int16_t resourceID, const LongPoint& offset) {
    // Views are required here, so a template that yields none raises a failure; the old files
    // return on that path too.
    ServerFileScope scope(*this, file);
    return CreateViews(document, superview, resourceID, offset, true);
}
