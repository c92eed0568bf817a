// Writing a scene file: the header, the top-level blocks and the 'sc  ' body.

#include <memory>

#include "drawing2d/values/ColorValue.h"
#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedStreams.h"
#include "foundation/streams/RCountingStream.h"
#include "foundation/text/RStreamable.h"
#include "foundation/text/TaggedText.h"
#include "framework/application/RApplication.h"
#include "framework/workspaces/RWorkspaceManager.h"
#include "scene/RenderJobFace.h"
#include "scene/SceneModelContext.h"
#include "scene/animation/TimeManager.h"
#include "scene/cameras/Camera.h"
#include "scene/effects/RenderEffects.h"
#include "scene/files/FileRefTable.h"
#include "scene/files/SceneFileTags.h"
#include "scene/files/SceneFileVersion.h"
#include "scene/masters/Scene.h"
#include "scene/tree/Group.h"
#include "scene/tree/NodeBlockForms.h"
#include "scene/tree/NodeConversion.h"

using namespace SceneFileTags;

namespace {

constexpr const char* kDiskSpaceContextName = "Calc Disk Space";

// The node writers read the write-counters option from the context: one body's value
// while it is written, the one before afterwards.
class WriteCountersHeld {
public:
    // Saving the previous value lets holders nest: a scene master written inside another scene
    // sets its own value, and the outer scene's returns when the inner body is done.
    explicit WriteCountersHeld(uint8_t value) : saved_(GetSceneModelContext().writeCounters) {
        GetSceneModelContext().writeCounters = value;
    }
    ~WriteCountersHeld() { GetSceneModelContext().writeCounters = saved_; }
    // A copy would put the saved value back a second time, possibly in the middle of another body.
    WriteCountersHeld(const WriteCountersHeld&) = delete;
    WriteCountersHeld& operator=(const WriteCountersHeld&) = delete;

private:
    uint8_t saved_;
};

// A tree in the old format is written from the conversion records, filled for the write.
void WriteNodeBlock(RStream& stream, TTree& root) {
    // Formats above 3 are written straight from the nodes. Older ones need the records, which are
    // freed on success and on failure alike before a failure is raised again.
    if (gTaggedTextVersion > 3) return root.WriteTo(stream);
    CreateConversionRecords(&root);
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            PrepareOldNode(&root, gTaggedTextVersion);
            root.WriteTo(stream);
        })) {
        FreeConversionRecords(&root);
        return RaiseFailure(failure->code, failure->message);
    }
    FreeConversionRecords(&root);
}

}  // namespace

void TScene::WriteHeader(RStream& stream, RStreamable* preview) {
    gTaggedTextSettings.plainCharacters = true;
    TaggedText::PutTokenAndBegin(stream, kHeaderTag, false);
    WriteHeaderFields(stream, preview);
    TaggedText::PutEnd(stream);
    // Without an application there are no document windows to arrange.
    if (GetApplication() != nullptr) SetDocumentWindows(WriteDocumentWindowsRecord(stream));
    // Above format 3 the effects form a block of their own; up to 3 their fields stand directly at
    // the top level. ReadFrom has cases for both forms.
    if (gTaggedTextVersion > 3)
        effects_->WriteTo(stream);
    else
        effects_->WriteFields(stream);
    if (preview != nullptr) preview->WriteTagged(stream, kPreviewTag);
}

void TScene::WriteHeaderFields(RStream& stream, RStreamable* preview) {
    // Written first, so that a reader has the character setting before it meets the header's
    // strings.
    TaggedText::PutTokenLong(stream, kPlainCharactersTag, 1);
    TaggedText::PutTokenString(stream, kVersionTag, RString255(kSceneVersionText));
    TaggedText::PutTokenString(stream, kWriterTag, RString255(kSceneWriterText));
    // Inside the header this tag only says whether a preview exists; WriteHeader writes the
    // preview itself later as a top-level block under the same tag.
    TaggedText::PutTokenBoolean(stream, kPreviewTag, preview != nullptr);
    // Formats up to 3 keep picture size, resolution and ambient light in the header. ReadHeader
    // takes the ambient values back and skips the tags it has no case for.
    if (gTaggedTextVersion <= 3) {
        FixedNumber width;
        FixedNumber height;
        GetProdFormat(width, height);
        WriteTaggedFixed(stream, kWidthTag, width);
        WriteTaggedFixed(stream, kHeightTag, height);
        WriteTaggedFixed(stream, kResolutionTag, GetResolution());
        if (GetAmbient() != nullptr) {
            ColorValue colour;
            GetAmbientLight(colour);
            FixedNumber rgb[3];
            colour.GetRGB(&rgb[0], &rgb[1], &rgb[2]);
            WriteTaggedFixed(stream, kAmbientRedTag, rgb[0]);
            WriteTaggedFixed(stream, kAmbientGreenTag, rgb[1]);
            WriteTaggedFixed(stream, kAmbientBlueTag, rgb[2]);
            WriteTaggedFixed(stream, kAmbientBrightnessTag, kFixedOne);
        }
    }
    TaggedText::PutTokenString(stream, kCommentTag, comment_);
    if (renderJob_ != nullptr) {
        renderJob_->WriteSettings(stream, kRenderSettingsTag);
    } else {
        // Without a render job the block is still written, but empty.
        TaggedText::PutTokenAndBegin(stream, kRenderSettingsTag, false);
        TaggedText::PutEnd(stream);
    }
    TaggedText::PutTokenAndBegin(stream, kCameraNamesTag, false);
    // Camera positions start at 1. On reading, these names become the header cameras that last
    // until the body is read.
    for (int32_t i = 1; i <= GetNbCameras(); ++i) {
        RString255 name;
        GetIndCamera(i)->GetName(name);
        TaggedText::PutTokenString(stream, kCameraNameTag, name);
    }
    TaggedText::PutEnd(stream);
}

void TScene::WriteBody(RStream& stream, TTree* root, uint8_t writeCounters, uint8_t geometryMode,
                       uint8_t facetParameter) {
    // WriteTo takes only the stream, so the other arguments are left in a member where WriteFields
    // and WriteMasters pick them up. They stay there after the write, and ComputeDiskSpace uses
    // the last option values again.
    writeContext_ = WriteContext{root, writeCounters, geometryMode, facetParameter};
    WriteCountersHeld held(writeCounters);
    WriteTo(stream);
}

void TScene::WriteFields(RStream& stream) {
    TInstanciableBase::WriteFields(stream);
    // Only the light and camera counters depend on the option; group and object counters are
    // written in either case.
    if (writeContext_.writeCounters != 0) {
        TaggedText::PutTokenLong(stream, kLightCounterTag, counters_.light);
        TaggedText::PutTokenLong(stream, kCameraCounterTag, counters_.camera);
    }
    TaggedText::PutTokenLong(stream, kGroupCounterTag, counters_.group);
    TaggedText::PutTokenLong(stream, kObjectCounterTag, counters_.object);
    // A null root means the whole scene.
    TTree* root = writeContext_.root != nullptr ? writeContext_.root : universe_;
    WriteMasters(stream, root);
    WriteTree(stream, root);
    namedPositions_.WriteTo(stream);
    if (gTaggedTextVersion > 3) GetFileRefTable().WriteTable(stream);
    TimeManager::Write(timeManager_, stream, kTimeManagerTag);
}

// The whole list for the universe; for a part of the tree, the masters it shows.
void TScene::WriteMasters(RStream& stream, TTree* root) {
    PointerList shown;
    // Also true when the root and the universe are both null, so a scene without a tree still
    // writes its full master list. For a part that shows 2 of 10 masters, the count is 2.
    const bool whole = root == universe_;
    if (!whole && root != nullptr) CollectMasters(shown, root);
    const int32_t count = whole ? GetNbObjects() : shown.Count();
    TaggedText::PutTokenAndBegin(stream, kMastersTag, false);
    for (int32_t i = 1; i <= count; ++i) {
        auto* master =
            whole ? GetIndObject(i) : static_cast<TInstanciableBase*>(shown.At(i));
        // A nested scene goes through WriteBody so that it gets its own universe as root; a plain
        // WriteTo would use whatever its last write had left in its context.
        if (auto* scene = dynamic_cast<TScene*>(master))
            scene->WriteBody(stream, scene->universe_, writeContext_.writeCounters,
                             writeContext_.option1, writeContext_.option2);
        else
            master->WriteTo(stream);
        StepNodeProgress(stream);
    }
    TaggedText::PutEnd(stream);
}

// A part of the tree is written as the only child of a universe of its own, which it
// leaves again however the write ends.
void TScene::WriteTree(RStream& stream, TTree* root) {
    TaggedText::PutTokenAndBegin(stream, kTreeTag, false);
    if (root == universe_ && root != nullptr) {
        WriteNodeBlock(stream, *root);
    } else if (root != nullptr) {
        struct GroupDeleter {
            // Deletes the group with everything under it, so the lent root must be out of the
            // holder before the holder goes.
            void operator()(TGroup* group) const { group->DeleteTree(nullptr); }
        };
        std::unique_ptr<TGroup, GroupDeleter> holder(CreateGroup());
        RString255 name;
        MakeUniverseName(name);
        holder->SetName(name);
        const TTreeBase::Links links = root->LendAsOnlyChild(holder.get());
        // The failure is caught so that the links are put back first. Raised at once, it would let
        // the holder be deleted with the caller's nodes still inside.
        std::optional<CaughtFailure> failure =
            CatchFailure([&] { WriteNodeBlock(stream, *holder); });
        root->RestoreLinks(holder.get(), links);
        if (failure) return RaiseFailure(failure->code, failure->message);
    }
    TaggedText::PutEnd(stream);
}

// Measures by running a real write into a stream that counts. The result is added to the caller's
// size: 1000 on entry and 250 counted give 1250. A failed run leaves the size as it was, and no
// preview is included.
void TScene::ComputeDiskSpace(int32_t& size) {
    RCountingStream counter;
    // Set to zero for the trial write and restored below, whether or not the write fails.
    const uint8_t flag = flag_;
    flag_ = 0;
    TFileRefTable& table = GetFileRefTable();
    table.BeginWrite(counter, RString255(kDiskSpaceContextName));
    std::optional<CaughtFailure> failure = CatchFailure([&] {
        WriteHeader(counter, nullptr);
        WriteBody(counter, universe_, 1, writeContext_.option1, writeContext_.option2);
    });
    // Closes what BeginWrite opened on the file reference table, before a caught failure is passed
    // on.
    table.EndWrite(counter, false);
    flag_ = flag;
    if (failure) return RaiseFailure(failure->code, failure->message);
    size += counter.GetSize();
}
