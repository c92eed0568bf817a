// Reading a scene file: the top level, the header and the 'sc  ' body.

#include <memory>

#include "components/ParamComponentInstance.h"
#include "drawing2d/values/ColorValue.h"
#include "foundation/failure/Failure.h"
#include "foundation/geometry/FixedStreams.h"
#include "foundation/text/RStreamable.h"
#include "foundation/text/TaggedText.h"
#include "framework/workspaces/RWorkspaceManager.h"
#include "scene/RenderJobFace.h"
#include "scene/SceneModelContext.h"
#include "scene/animation/TimeManager.h"
#include "scene/animation/UpdateMask.h"
#include "scene/cameras/Camera.h"
#include "scene/effects/RenderEffects.h"
#include "scene/files/FileRefTable.h"
#include "scene/files/SceneFileTags.h"
#include "scene/files/SceneFileVersion.h"
#include "scene/files/SceneReadContext.h"
#include "scene/masters/MasterFactory.h"
#include "scene/masters/ReadWarningAlert.h"
#include "scene/masters/Scene.h"
#include "scene/tree/Group.h"
#include "scene/tree/Instance.h"
#include "scene/tree/NodeBlockForms.h"
#include "scene/tree/NodeConversion.h"

using namespace SceneFileTags;
using TaggedText::TokenKind;

namespace {

// The header's cameras, which name the scene's cameras for readers of the header alone.
constexpr uint32_t kHeaderCameraKind = FourCharCode("coni");
// Parameter tags under which ReadHeaderAmbient gets and sets the ambient component's values.
constexpr uint32_t kColourParam = FourCharCode("colo");
constexpr uint32_t kBrightnessParam = FourCharCode("brig");

// The items of one list block of the file, each handed to the scene.
class EntryReader final : public RStreamable {
public:
    using Handler = void (*)(TScene& scene, uint32_t tag, RStream& stream);
    EntryReader(TScene& scene, Handler handler) : scene_(scene), handler_(handler) {}
    void ReadListItem(uint32_t tag, RStream& stream, PointerList*) override {
        handler_(scene_, tag, stream);
    }

private:
    TScene& scene_;
    // A plain function pointer, so only lambdas without captures fit; that is why the scene is
    // passed as an argument.
    Handler handler_;
};

// The reader lives for this one statement, and ReadList hands it the block's entries. A handler
// has to consume the value of an entry it does not want, which is why the handlers below call
// SkipValue; otherwise the value would be taken for the next entry.
void ReadEntries(TScene& scene, RStream& stream, EntryReader::Handler handler) {
    EntryReader(scene, handler).ReadList(RStreamable::kAnyItemTag, stream, nullptr);
}

// Limits a colour channel to 0 through 1: 1.5 becomes 1, -0.25 becomes 0, and 0.4 stays.
FixedNumber ClampedChannel(FixedNumber value) {
    if (value.raw < 0) return FixedNumber{0};
    if (value.raw > kFixedOne.raw) return kFixedOne;
    return value;
}

// One 'sovr' entry: the instance named by 'inst' reads the 'sh  ' block that follows it.
class ShadingOverride final : public RStreamable {
public:
    explicit ShadingOverride(TScene& scene) : scene_(scene) {}
    // The name has to come before the shading block, because it is only stored here and is looked
    // up when the shading tag arrives.
    void ReadTag(uint32_t tag, RStream& stream) override {
        if (tag == kOverrideNameTag) return TaggedText::GetStringInto(stream, name_);
        if (tag != kOverrideShadingTag) return RStreamable::ReadTag(tag, stream);
        // The cast also gives null when no node has the name, so a missing node and a node that is
        // no instance both end in skipping the block.
        auto* instance = dynamic_cast<TInstance*>(scene_.FindNodeByName(name_));
        if (instance == nullptr) return TaggedText::SkipValue(stream);
        instance->ReadTag(tag, stream);
    }

private:
    TScene& scene_;
    RString255 name_;
};

}  // namespace

// Reads top-level blocks until the data ends, so it fits a whole file and not a block nested in
// one. Order counts: the header comes before the body so that its cameras can be dropped, and
// shading overrides find their instances only after the body has built the tree.
void TScene::ReadFrom(RStream& stream) {
    SceneReadScope scope;
    for (;;) {
        uint32_t tag = 0;
        const TokenKind kind = TaggedText::ReadTagToken(stream, tag);
        if (kind == TokenKind::kEndOfData) return;
        if (kind != TokenKind::kWord) return TaggedText::FailSyntax();
        switch (tag) {
            case kHeaderTag:
            case kOldHeaderTag:
                ReadHeader(stream);
                break;
            case kAmbientTag:
            case kAtmosphereTag:
            case kBackgroundTag:
            case kBackdropTag:
                effects_->ReadTag(tag, stream);
                break;
            case kExcludeCamerasTag:
                // Kept in the shared context, where ReadTag looks at it for the light and camera
                // counters; it takes effect only on a body that follows.
                GetSceneModelContext().camerasAndLightsExcluded =
                    TaggedText::GetBoolean(stream) ? 1 : 0;
                break;
            case kPreviewTag:
                TaggedText::SkipValue(stream);
                break;
            case TRenderEffects::kBlockTag:
                effects_->ReadFrom(stream);
                break;
            case kKind:
                // The body brings the real cameras. Header cameras left in the list would stand
                // beside them under the same names.
                DropHeaderCameras();
                // The qualified call reads one block and passes its tags to ReadTag. Unqualified,
                // it would enter this top-level loop again.
                RStreamable::ReadFrom(stream);
                break;
            case kShadingOverridesTag:
                ReadShadingOverrides(stream);
                break;
            case kWorkspaceTag:
                SetDocumentWindows(ReadWorkspaceManager(stream));
                break;
            default:
                // An unknown block is skipped so that the rest can still be read. If even skipping
                // fails, that failure is replaced by one code for an unreadable top level.
                if (CatchFailure([&] { TaggedText::SkipValue(stream); }))
                    return RaiseFailure(kFailUnreadableTopLevel, 0);
        }
    }
}

void TScene::ReadHeader(RStream& stream) {
    // The setting is global and may still be on from an earlier read or write, so it is cleared
    // until this header's own field sets it.
    gTaggedTextSettings.plainCharacters = false;
    TaggedText::GetBegin(stream);
    for (;;) {
        uint32_t tag = 0;
        const TokenKind kind = TaggedText::ReadTagToken(stream, tag);
        if (kind == TokenKind::kEndOfData) return FailIfError(kFailGeneral);
        if (kind == TokenKind::kEnd) return;
        switch (tag) {
            case kPlainCharactersTag:
                gTaggedTextSettings.plainCharacters = TaggedText::GetLong(stream) != 0;
                break;
            case kVersionTag: {
                char text[TaggedText::kTokenBufferSize];
                const int32_t length = TaggedText::GetText(stream, text);
                // Checked as soon as the field is read, so an unreadable version stops the read
                // before the scene body is touched.
                if (!IsReadableSceneVersion(text, length))
                    return RaiseFailure(kFailLaterSceneVersion, 0);
                break;
            }
            case kCommentTag:
                SetComment(TaggedText::GetString(stream));
                break;
            case kRenderSettingsTag:
                // The settings must be consumed even with no render job to take them, or the loop
                // would read their contents as header tags.
                if (renderJob_ == nullptr) {
                    TaggedText::SkipValue(stream);
                    break;
                }
                renderJob_->ReadSettings(stream);
                break;
            case kCameraNamesTag:
                ReadCameraNames(stream);
                break;
            case kAmbientRedTag:
            case kAmbientGreenTag:
            case kAmbientBlueTag:
            case kAmbientBrightnessTag:
                ReadHeaderAmbient(tag, stream);
                break;
            default:
                TaggedText::SkipValue(stream);
        }
    }
}

// Effects without an ambient component have nowhere to put the value: it is read and
// dropped.
void TScene::ReadHeaderAmbient(uint32_t tag, RStream& stream) {
    FixedNumber value;
    ReadFixedValue(&value, stream);
    TAnimParamComponent* ambient = GetAmbient();
    if (ambient == nullptr) return;
    if (tag == kAmbientBrightnessTag) return ambient->SetParamByTag(kBrightnessParam, &value);
    // Each colour tag carries a single channel, so the current colour is fetched, one channel
    // replaced and the whole set again. Green 1.2 on (0.2, 0.3, 0.4) gives (0.2, 1, 0.4).
    // Brightness, handled above, is set without clamping.
    ColorValue colour;
    if (!ambient->GetParamByTag(kColourParam, &colour)) return;
    FixedNumber rgb[3];
    colour.GetRGB(&rgb[0], &rgb[1], &rgb[2]);
    // Whatever is neither red nor green counts as blue; this holds because ReadHeader passes only
    // the four ambient tags and brightness has already returned.
    const int channel = tag == kAmbientRedTag ? 0 : tag == kAmbientGreenTag ? 1 : 2;
    rgb[channel] = ClampedChannel(value);
    colour.SetRGB(&rgb[0], &rgb[1], &rgb[2]);
    ambient->SetParamByTag(kColourParam, &colour);
}

void TScene::ReadCameraNames(RStream& stream) {
    ReadEntries(*this, stream, [](TScene& scene, uint32_t tag, RStream& in) {
        if (tag != kCameraNameTag) return TaggedText::SkipValue(in);
        scene.ReadNamedCamera(in);
    });
}

// Makes a camera that has a name but no place in the tree. It serves the header's camera list and
// camera names in the tree block alike.
void TScene::ReadNamedCamera(RStream& stream) {
    const RString255 name = TaggedText::GetString(stream);
    std::unique_ptr<TCamera> camera(CreateCamera(kHeaderCameraKind));
    camera->SetName(name);
    // The list now holds the only pointer to this camera. No tree will delete it, so
    // DropHeaderCameras has to.
    cameras_.Append(camera.release());
}

// The header's cameras are the listed cameras outside the tree.
void TScene::DropHeaderCameras() {
    // Positions start at 1, and the walk runs backwards so that a removal does not shift entries
    // still to be visited: with three entries, removing the third leaves the first two in place.
    for (int32_t i = cameras_.Count(); i >= 1; --i) {
        auto* camera = static_cast<TCamera*>(cameras_.At(i));
        if (camera->IsInUniverse()) continue;
        // Taken off the list before it is deleted, so the list never holds a dangling pointer.
        cameras_.RemoveAt(i);
        camera->DeleteTree(nullptr);
    }
}

// Handles one field of the scene body, both for the file's own scene and for a scene read as a
// master inside it. Tags not known here go to the base class.
void TScene::ReadTag(uint32_t tag, RStream& stream) {
    SceneModelContext& context = GetSceneModelContext();
    switch (tag) {
        case kMastersTag:
            return ReadMasters(stream);
        case kTreeTag:
            return ReadTreeBlock(stream);
        case kNamedPositionsTag:
            return namedPositions_.ReadFrom(stream);
        case TFileRefTable::kTableTag:
            return GetFileRefTable().ReadTable(stream);
        case kTimeManagerTag: {
            // The manager is read first, since the time the scene is then set to comes out of it.
            TimeManager::Read(timeManager_, stream);
            const UpdateMask silent(0);
            return SetTime(TimeManager::GetTime(timeManager_), &silent);
        }
        case kLightCounterTag:
        case kCameraCounterTag: {
            // The number is read before the exclusion test, so the stream moves past it even when
            // the scene keeps its own counter.
            const int32_t value = TaggedText::GetLong(stream);
            if (context.camerasAndLightsExcluded != 0) return;
            (tag == kLightCounterTag ? counters_.light : counters_.camera) = value;
            return;
        }
        case kGroupCounterTag:
            counters_.group = TaggedText::GetLong(stream);
            return;
        case kObjectCounterTag:
            counters_.object = TaggedText::GetLong(stream);
            return;
        default:
            TInstanciableBase::ReadTag(tag, stream);
    }
}

void TScene::ReadMasters(RStream& stream) {
    ReadEntries(*this, stream,
                [](TScene& scene, uint32_t kind, RStream& in) { scene.ReadMasterEntry(kind, in); });
}

// Two masters of one name cannot both keep it: the second is renamed, and instances that
// named it find the first, as the file cannot tell them apart. The user is told as of a
// read warning, and may stop the read.
void TScene::ReadMasterEntry(uint32_t kind, RStream& stream) {
    std::unique_ptr<TInstanciableBase> master(CreateMasterByKind(kind));
    // A kind the factory does not know costs only that entry: its value is skipped and the next
    // master is read.
    if (master == nullptr) return TaggedText::SkipValue(stream);
    // A nested scene is a bare body within the list. TScene::ReadFrom would go on to the end of
    // the data and swallow the entries after it, so the base class reader is called instead.
    if (auto* scene = dynamic_cast<TScene*>(master.get()))
        scene->TInstanciableBase::ReadFrom(stream);
    else
        master->ReadFrom(stream);
    // The name is noted before insertion, because InsertObject may change it. Comparing the two
    // afterwards is how a clash is detected: a second "Chair" comes back under another name, while
    // an unchanged name returns without a question.
    RString255 readName;
    master->GetName(readName);
    TInstanciableBase* inserted = master.release();
    InsertObject(inserted);
    StepNodeProgress(stream);
    RString255 name;
    inserted->GetName(name);
    if (StringsEqual(name, readName)) return;
    if (!AskToGoOnAfterReadWarning(name)) RaiseFailure(kFailReadRefused, 0);
}

void TScene::ReadTreeBlock(RStream& stream) {
    ReadEntries(*this, stream, [](TScene& scene, uint32_t tag, RStream& in) {
        if (tag == TGroup::kTag) return scene.ReadUniverse(in);
        if (tag != kCameraNameTag) return TaggedText::SkipValue(in);
        scene.ReadNamedCamera(in);
    });
}

void TScene::ReadUniverse(RStream& stream) {
    if (TGroup* old = universe_) {
        // Unlinking the child first makes the next GetFirstChild move on, so the loop ends when
        // the old universe is empty.
        while (TTreeBase* child = old->GetFirstChild()) {
            child->UnLink();
            child->DeleteTree(nullptr);
        }
        // Cleared before the group is deleted, so the scene does not point at a freed universe
        // meanwhile.
        universe_ = nullptr;
        old->DeleteTree(nullptr);
    }
    // The new universe is installed while empty and read in place, so its nodes join a tree that
    // already belongs to the scene.
    InstallUniverse(CreateGroup());
    TGroup* universe = universe_;
    CreateConversionRecords(universe);
    universe->GetConversionRecord()->scene = this;
    // Conversion runs once the whole tree has been read. A failure is held back only until the
    // records are freed, then raised with its own code and message; the partly read universe stays
    // installed.
    if (std::optional<CaughtFailure> failure = CatchFailure([&] {
            universe->ReadFrom(stream);
            ConvertOldNode(universe);
        })) {
        FreeConversionRecords(universe);
        return RaiseFailure(failure->code, failure->message);
    }
    FreeConversionRecords(universe);
}

void TScene::ReadShadingOverrides(RStream& stream) {
    // A fresh object per entry keeps the name of one override from carrying over to the next.
    ReadEntries(*this, stream, [](TScene& scene, uint32_t, RStream& in) {
        ShadingOverride(scene).ReadFrom(in);
    });
}
