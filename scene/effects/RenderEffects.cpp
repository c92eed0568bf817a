/*
 * Holds a scene's render effects in five owned slots, exposes them as animatable parameter groups,
 * and copies, reads and writes them as tagged text. DescribeParams stores the number of each group
 * in the scene model context, and the getters, setters, copying and reading use those numbers to
 * reach the group of a slot. The setters go through SetComponentParam, which can keep the present
 * instance and give it new values, while copying and reading replace the whole component through
 * Install. The filters sit in a list that is itself a parameter group, made when the first filter
 * needs it.
 */
#include "scene/effects/RenderEffects.h"

#include <memory>

#include "components/AnimationModule.h"
#include "components/ComponentBlocks.h"
#include "components/ComponentRegistry.h"
#include "components/ParamBlock.h"
#include "foundation/streams/RStream.h"
#include "foundation/text/TaggedText.h"
#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"
#include "scene/links/ComponentSlot.h"
#include "scene/masters/SceneFace.h"

namespace {

constexpr uint32_t kAtmosphereFamily = FourCharCode("atmo");
constexpr uint32_t kBackgroundFamily = FourCharCode("back");
constexpr uint32_t kBackdropFamily = FourCharCode("drop");
constexpr uint32_t kAmbientFamily = FourCharCode("ambi");
constexpr uint32_t kFilterFamily = FourCharCode("post");

// The family codes above select components and serve as stream tags; these identify parameter
// groups. They differ only in case, except the filters, whose code is 'post' in both roles, so the
// two sets must not be mixed.
constexpr uint32_t kAtmosphereGroup = FourCharCode("ATMO");
constexpr uint32_t kBackgroundGroup = FourCharCode("BACK");
constexpr uint32_t kBackdropGroup = FourCharCode("DROP");
constexpr uint32_t kAmbientGroup = FourCharCode("AMBI");
constexpr uint32_t kFiltersGroup = FourCharCode("post");

// Parameter names (GetParamName).
constexpr int32_t kBackdropName = 26;
constexpr int32_t kBackgroundName = 27;
constexpr int32_t kAtmosphereName = 28;
constexpr int32_t kAmbientName = 29;
constexpr int32_t kFilterName = 30;
constexpr int32_t kFiltersName = 31;

constexpr uint32_t kDefaultAmbient = FourCharCode("cobr");
// The kinds a version 3 file knows: colour and gradient backgrounds, picture backdrops.
constexpr uint32_t kColourBackground = FourCharCode("colo");
constexpr uint32_t kGradientBackground = FourCharCode("bigr");
constexpr uint32_t kPictureBackdrop = FourCharCode("bmap");
constexpr uint32_t kPictureParam = FourCharCode("MAPV");
constexpr uint32_t kStoredPictureTag = FourCharCode("bkmp");
constexpr uint32_t kNoParam = FourCharCode("void");

// One set of numbers serves all effects objects, which works because DescribeParams declares the
// same five groups in the same order for each, empty slots included.
EffectsGroupIndexes& Groups() {
    return GetSceneModelContext().effectsGroups;
}

// An empty slot gives a null interface, so its group can still be declared or changed without a
// component behind it.
TTimeBased* FaceOf(TAnimParamComponent* component) {
    return component != nullptr ? &component->GetTimeBased() : nullptr;
}

// Valid only while the lists store their children as exactly TAnimParamComponent pointers, since a
// void pointer carries no type to check or adjust by.
TAnimParamComponent* AsComponent(void* child) {
    return static_cast<TAnimParamComponent*>(child);
}

// A component made and wrapped by its family, as an animatable component; anything else
// is deleted.
TAnimParamComponent* AsEffect(TComponentInstance* instance) {
    auto* component = dynamic_cast<TAnimParamComponent*>(instance);
    // A null instance also ends here: the cast yields null and deleting null does nothing, so
    // callers can pass on a failed read unchecked.
    if (component == nullptr) delete instance;
    return component;
}

TAnimParamComponent* NewDefaultAmbient() {
    TComponentRegistry* registry = GetComponentRegistry();
    // Without a registry, or when the kind is not registered, the slot simply stays empty, as it
    // does when no instance can be made.
    if (registry == nullptr || registry->FindComponent(kAmbientFamily, kDefaultAmbient) == nullptr)
        return nullptr;
    TComponentInstance* made = registry->CreateInstance(kAmbientFamily, kDefaultAmbient);
    if (made == nullptr) return nullptr;
    return AsEffect(static_cast<TComponentInstance*>(registry->MakeWrapper(kAmbientFamily, made)));
}

// Lets Install treat the filter list like a component slot; the list is a parameter interface
// itself, so null converts to null.
TTimeBased* FaceOf(TEffectsParamList* filters) {
    return filters;
}

// The slot takes what replaces it, which group n then names.
template <typename Kind>
void Install(TTimeBased& owner, Kind*& slot, int16_t n, Kind* replacement) {
    // Takes ownership of the replacement, which may be null to empty the slot. It must not be the
    // object already in the slot, as that is deleted first. The group is changed straight
    // afterwards so that it does not go on naming the deleted object.
    delete slot;
    slot = replacement;
    owner.ChangeParamGroup(FaceOf(replacement), n);
}

TAnimParamComponent* CloneOrNone(TAnimParamComponent* component, int32_t mode) {
    return component != nullptr ? component->CloneWithMode(mode) : nullptr;
}

// Whether the component list that follows starts with the component; the stream is left
// where it was.
bool ListStartsWith(RStream& stream, uint32_t component) {
    const int32_t start = stream.GetPosition();
    TaggedText::GetBegin(stream);
    const bool starts = TaggedText::GetToken(stream) == component;
    // The component list is read from its begin mark, so the mark and token consumed by this look
    // ahead have to be given back.
    stream.SetPosition(start, RStream::kFromStart);
    return starts;
}

// A picture backdrop in the form version 3 stores it: a background 'bmap' holding the
// picture under 'bkmp'.
void WritePictureBackdrop(TAnimParamComponent* backdrop, RStream& stream) {
    TaggedText::PutTokenAndBegin(stream, kBackgroundFamily, false);
    TaggedText::PutTokenAndBegin(stream, kPictureBackdrop, false);
    TParamBlock& block = backdrop->GetBlock();
    int32_t offset = 0;
    const uint32_t type = block.FindParam(kPictureParam, &offset);
    // With no picture parameter or no buffer only the picture is left out; the two nested blocks
    // opened above are still closed below.
    if (type != kNoParam && block.Buffer() != nullptr)
        WriteParamValue(type, kStoredPictureTag, block.Buffer() + offset, stream);
    TaggedText::PutEnd(stream);
    TaggedText::PutEnd(stream);
}

}  // namespace

TEffectsParamList::~TEffectsParamList() {
    // Done here because, once the base destructor runs, a virtual call to DeleteChild no longer
    // reaches this class.
    for (int32_t i = 1; i <= Count(); ++i) delete At(i);
}

TAnimParamComponent* TEffectsParamList::At(int32_t index) const {
    return AsComponent(GetChildren().At(index));
}

void TEffectsParamList::DescribeParams() {
    TParamGroup::DescribeParams();
    SetType(kGroupType, nullptr);
}

TParamGroup* TEffectsParamList::CloneWithMode(int32_t mode) {
    // Held by a unique_ptr so that a partly filled list is freed if copying a filter throws.
    auto copy = std::make_unique<TEffectsParamList>();
    CopyChildrenTo(mode, copy.get());
    return copy.release();
}

void TEffectsParamList::UpdateChangedChildren() {
    // A filter's position in the list is also its group number, both counted from 1; ReplaceChild
    // relies on the same match.
    for (int32_t i = 1; i <= Count(); ++i)
        if (CheckParamForRead(static_cast<int16_t>(i))) At(i)->Invalidate();
}

void TEffectsParamList::DeclareChild(int32_t, void* child) {
    // All filters share one name and one group code, so only their position tells them apart.
    SetParamGroup(&AsComponent(child)->GetTimeBased(), GetParamName(kFilterName).GetBuffer(),
                  kFilterGroup);
}

void* TEffectsParamList::CloneChild(int32_t mode, void* child) {
    return AsComponent(child)->CloneWithMode(mode);
}

void TEffectsParamList::DeleteChild(void* child) {
    delete AsComponent(child);
}

void TEffectsParamList::ReplaceChild(int32_t index, void* replacement) {
    TAnimParamComponent* slot = At(index);
    SetComponentParam(this, slot, static_cast<int16_t>(index), AsComponent(replacement));
    // SetComponentParam may have put another instance into the local pointer, so it is stored
    // back; otherwise the list would keep naming the old one.
    SetChildAt(index, slot);
}

TRenderEffects::TRenderEffects() : ambient_(NewDefaultAmbient()) {}

TRenderEffects::~TRenderEffects() {
    delete atmosphere_;
    delete background_;
    delete backdrop_;
    delete ambient_;
    delete filters_;
}

void TRenderEffects::SetScene(TSceneFace* scene) {
    scene_ = scene;
    // Detaching from a scene leaves the animation data and their time manager as they are.
    if (scene == nullptr) return;
    EnsureData(scene->HasAnimationData());
    if (HasAnimData()) SetTimeManager(scene->GetTimeManager());
}

TAnimParamComponent* TRenderEffects::ForRead(TAnimParamComponent* slot, int16_t group) {
    // An empty slot is returned without querying its group. Invalidating happens before the
    // component is handed out, so the caller does not work from results computed for an earlier
    // time.
    if (slot != nullptr && CheckParamForRead(group)) slot->Invalidate();
    return slot;
}

TAnimParamComponent* TRenderEffects::GetAtmosphere() {
    return ForRead(atmosphere_, Groups().atmosphere);
}

TAnimParamComponent* TRenderEffects::GetBackground() {
    return ForRead(background_, Groups().background);
}

TAnimParamComponent* TRenderEffects::GetBackdrop() {
    return ForRead(backdrop_, Groups().backdrop);
}

TAnimParamComponent* TRenderEffects::GetAmbient() {
    return ForRead(ambient_, Groups().ambient);
}

TEffectsParamList* TRenderEffects::GetPostFilters() {
    if (filters_ != nullptr) filters_->UpdateChangedChildren();
    return filters_;
}

void TRenderEffects::SetAtmosphere(TAnimParamComponent* component) {
    SetComponentParam(this, atmosphere_, Groups().atmosphere, component);
}

void TRenderEffects::SetBackground(TAnimParamComponent* component) {
    SetComponentParam(this, background_, Groups().background, component);
}

void TRenderEffects::SetBackdrop(TAnimParamComponent* component) {
    SetComponentParam(this, backdrop_, Groups().backdrop, component);
}

void TRenderEffects::SetAmbient(TAnimParamComponent* component) {
    SetComponentParam(this, ambient_, Groups().ambient, component);
}

TEffectsParamList& TRenderEffects::MakeFilterList() {
    if (filters_ == nullptr) Install(*this, filters_, Groups().filters, new TEffectsParamList);
    return *filters_;
}

void TRenderEffects::SetPostFilters(TEffectsParamList* filters) {
    // Giving back the list obtained from GetPostFilters changes nothing, and this keeps the list
    // from being synchronised with itself.
    if (filters == filters_) return;
    // The cast is needed because the template cannot deduce its slot type from a bare nullptr.
    if (filters == nullptr)
        return Install(*this, filters_, Groups().filters, static_cast<TEffectsParamList*>(nullptr));
    MakeFilterList().SyncChildrenFrom(filters);
}

TRenderEffects* TRenderEffects::Clone(int32_t mode) {
    auto copy = std::make_unique<TRenderEffects>();
    CopyTo(mode, copy.get());
    return copy.release();
}

void TRenderEffects::CopyTo(int32_t mode, TRenderEffects* target) {
    CopyData(mode, target);
    const EffectsGroupIndexes& groups = Groups();
    // Empty slots are copied as well: a source without an ambient removes the default one that the
    // target's constructor made.
    Install(*target, target->atmosphere_, groups.atmosphere, CloneOrNone(atmosphere_, mode));
    Install(*target, target->background_, groups.background, CloneOrNone(background_, mode));
    Install(*target, target->backdrop_, groups.backdrop, CloneOrNone(backdrop_, mode));
    Install(*target, target->ambient_, groups.ambient, CloneOrNone(ambient_, mode));
    TEffectsParamList* filters =
        filters_ != nullptr ? static_cast<TEffectsParamList*>(filters_->CloneWithMode(mode))
                            : nullptr;
    Install(*target, target->filters_, groups.filters, filters);
    // The scene is only referred to, not owned, so the copy points to the same one.
    target->scene_ = scene_;
}

void TRenderEffects::DescribeParams() {
    SetType(kGroupType, nullptr);
    EffectsGroupIndexes& groups = Groups();
    // The number of groups right after a declaration is taken as the number of the group just
    // declared. Empty slots are declared too; if they were skipped, the later groups would move up
    // and the shared numbers would be wrong for other objects.
    auto declare = [this](TTimeBased* group, int32_t name, uint32_t id) {
        SetParamGroup(group, GetParamName(name).GetBuffer(), id);
        return GetNbrSons();
    };
    groups.atmosphere = declare(FaceOf(atmosphere_), kAtmosphereName, kAtmosphereGroup);
    groups.background = declare(FaceOf(background_), kBackgroundName, kBackgroundGroup);
    groups.backdrop = declare(FaceOf(backdrop_), kBackdropName, kBackdropGroup);
    groups.ambient = declare(FaceOf(ambient_), kAmbientName, kAmbientGroup);
    groups.filters = declare(filters_, kFiltersName, kFiltersGroup);
}

int16_t TRenderEffects::PageForGroup(uint32_t group) {
    switch (group) {
        case kAtmosphereGroup:
            return 2;
        case kBackgroundGroup:
            return 3;
        case kBackdropGroup:
            return 4;
        case kFiltersGroup:
            return 5;
        default:
            return 1;
    }
}

bool TRenderEffects::PosePropertiesDialog(intptr_t value, int32_t) {
    // The value is a group number, translated here to its code and then to a page: the backdrop's
    // number gives 'DROP' and page 4. A number matching none of the four opens the ambient page.
    const EffectsGroupIndexes& groups = Groups();
    uint32_t group = kAmbientGroup;
    if (value == groups.atmosphere)
        group = kAtmosphereGroup;
    else if (value == groups.background)
        group = kBackgroundGroup;
    else if (value == groups.backdrop)
        group = kBackdropGroup;
    else if (value == groups.filters)
        group = kFiltersGroup;
    GetSceneModelHooks().runRenderEffectsDialog(scene_, PageForGroup(group));
    return true;
}

void TRenderEffects::ReadSlot(TAnimParamComponent*& slot, int16_t group, uint32_t family,
                              RStream& stream) {
    // If nothing usable is read, the slot ends up empty and its former component is deleted; this
    // is how a stored empty ambient displaces the default one.
    Install(*this, slot, group, AsEffect(ReadComponentList(stream, family)));
}

void TRenderEffects::ReadTag(uint32_t tag, RStream& stream) {
    const EffectsGroupIndexes& groups = Groups();
    switch (tag) {
        case kAtmosphereFamily:
            return ReadSlot(atmosphere_, groups.atmosphere, kAtmosphereFamily, stream);
        case kBackgroundFamily:
            // Version 3 stores a picture backdrop as a background 'bmap'.
            if (ListStartsWith(stream, kPictureBackdrop))
                return ReadSlot(backdrop_, groups.backdrop, kBackdropFamily, stream);
            // Reached only when the look ahead found another kind than 'bmap'; the stream is back
            // at the start of the list in both cases.
            return ReadSlot(background_, groups.background, kBackgroundFamily, stream);
        case kBackdropFamily:
            return ReadSlot(backdrop_, groups.backdrop, kBackdropFamily, stream);
        case kAmbientFamily:
            return ReadSlot(ambient_, groups.ambient, kAmbientFamily, stream);
        case kFilterFamily: {
            // Each filter comes under its own tag and is appended, so the order in the file
            // becomes the order in the list, and filters already present stay in front.
            TAnimParamComponent* filter = AsEffect(ReadComponentBlock(stream, kFilterFamily, 0));
            // An unusable filter is passed over before the list is made, so it does not leave an
            // empty list behind.
            if (filter == nullptr) return;
            filter->Invalidate();
            MakeFilterList().AppendChild(filter);
            return;
        }
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

void TRenderEffects::WriteFields(RStream& stream) {
    const bool version4 = gTaggedTextVersion > 3;
    if (background_ != nullptr) {
        const uint32_t kind = background_->GetComponentID();
        // For version 3 a background of another kind is left out entirely, not converted.
        if (version4 || kind == kColourBackground || kind == kGradientBackground)
            WriteComponent(stream, kBackgroundFamily, background_);
    }
    // In version 3 a file may hold two 'back' blocks, one from the background and one from a
    // picture backdrop; ReadTag sends each to its slot by the first token inside.
    if (backdrop_ != nullptr) {
        if (version4)
            WriteComponent(stream, kBackdropFamily, backdrop_);
        else if (backdrop_->GetComponentID() == kPictureBackdrop)
            WritePictureBackdrop(backdrop_, stream);
    }
    if (atmosphere_ != nullptr) WriteComponent(stream, kAtmosphereFamily, atmosphere_);
    if (!version4) return;
    // Also without an ambient (an empty slot), so that effects reading it have none rather
    // than the default one.
    WriteComponent(stream, kAmbientFamily, ambient_);
    if (filters_ == nullptr) return;
    // Written one after another with no list around them, which matches ReadTag taking one filter
    // per tag.
    for (int32_t i = 1; i <= filters_->Count(); ++i) WriteComponentBlock(filters_->At(i), stream);
}
