/*
 * Holds what every master has in common: an id, a name, a scene, a shading domain and the list of
 * instances that show it. Notices go to the scene's notifier, or to the global sink while there is
 * no scene. The domain is owned here and is also a son in the animation data, so replacing it goes
 * through InstallDomain, which keeps both in step. When animation changes the domain, the
 * instances are told to drop their shading caches. What depends on the kind of master ends in
 * FailAbstractCall.
 */
#include "scene/masters/InstanciableBase.h"

#include <algorithm>
#include <memory>

#include "components/AnimationModule.h"
#include "components/ComponentInstance.h"
#include "foundation/failure/Failure.h"
#include "platform/toolbox/ToolboxMessages.h"
#include "scene/BlockReadDepth.h"
#include "scene/SceneModelContext.h"
#include "scene/SceneModelHooks.h"
#include "scene/masters/InstanceFace.h"
#include "scene/masters/MasterNames.h"
#include "scene/masters/NotificationCodes.h"
#include "scene/masters/ReadWarningAlert.h"
#include "scene/masters/SceneFace.h"
#include "scene/shading/ShadingDomain.h"
#include "winsys/api/WinCom.h"

namespace {

constexpr uint32_t kAnimTag = FourCharCode("anim");
constexpr uint32_t kNameTag = FourCharCode("nm  ");
constexpr uint32_t kDomainTag = FourCharCode("sh  ");
constexpr int32_t kDomainParamName = 36;
constexpr int16_t kGeneralTab = 1;
constexpr int16_t kMappingTab = 2;

}  // namespace

TInstanciableBase::TInstanciableBase() : id_(TakeNextObjectID()) {}

// InstallDomain(nullptr) deletes the domain and also takes it out of the animation data. The list
// frees only its own storage, because the instances belong to others.
TInstanciableBase::~TInstanciableBase() {
    delete primitiveRenderer_;
    InstallDomain(nullptr);
    instances_.FreeStorage();
    if (comInterface_ != nullptr) comInterface_->Release();
}

void TInstanciableBase::GetName(RString& name) const {
    name.Assign(name_);
}

void TInstanciableBase::SetName(const RString& name) {
    name_.Assign(name);
    // The name is stored first, so a module that asks for it on this notice gets the new one.
    Notify(scene_, kNoticeMasterRenamed, static_cast<TInstanciableBase*>(this));
}

// Like the other methods here that call FailAbstractCall, this is left to the concrete kinds of
// master.
int16_t TInstanciableBase::GetIconID() {
    FailAbstractCall();
    return 0;
}

uint32_t TInstanciableBase::GetModuleKind() {
    return GetSceneModelHooks().getCatalogModuleKind(GetTag());
}

TTree* TInstanciableBase::NewInstance() {
    FailAbstractCall();
    return nullptr;
}

TInstanciableBase* TInstanciableBase::Clone(int32_t) {
    FailAbstractCall();
    return nullptr;
}

// Null only detaches the master; its animation data and time manager stay as they were. A real
// scene decides whether animation data are needed and supplies the time manager.
void TInstanciableBase::SetScene(TSceneFace* scene) {
    scene_ = scene;
    if (scene == nullptr) return;
    EnsureData(scene->HasAnimationData());
    SetTimeManager(scene->GetTimeManager());
}

bool TInstanciableBase::RayHit(int32_t, const KVPrimRay*, KVPrimHit*) {
    FailAbstractCall();
    return false;
}

void TInstanciableBase::GetAllInfo(int32_t, KVPrimInfo*) {
    FailAbstractCall();
}

void TInstanciableBase::GetUVSpace(int32_t, ShadingUVInfo*) {
    FailAbstractCall();
}

int32_t TInstanciableBase::GetNbrUVSpace() {
    FailAbstractCall();
    return 0;
}

bool TInstanciableBase::UV2XYZ(const FixedVector2&, int16_t, FixedVector3*) {
    FailAbstractCall();
    return false;
}

void TInstanciableBase::GetBB(FixedBBox3*) {
    FailAbstractCall();
}

void TInstanciableBase::GetFlatness(FixedNumber*) {
    FailAbstractCall();
}

void TInstanciableBase::CreateCOMInterface() {
    if (comInterface_ == nullptr) comInterface_ = GetSceneModelHooks().newMasterCOMFace(this);
}

// Made on first demand and then kept. It is handed out without adding a reference; the one held
// here is released in the destructor.
IUnknown* TInstanciableBase::GetCOMInterface() {
    if (comInterface_ == nullptr) CreateCOMInterface();
    return comInterface_;
}

TChangeNotifier* TInstanciableBase::GetNextNotifier() {
    if (scene_ != nullptr) return scene_->GetNotifier();
    return &GetNotificationSink();
}

bool TInstanciableBase::PosePropertiesDialog(intptr_t value, int32_t) {
    const int16_t domainParam = GetSceneModelContext().masterShadingDomainParam;
    // An index of 0 means that no domain parameter is known yet, so a value of 0 must not pass for
    // it. The domain's own parameter opens the mapping tab, and any other value the general one.
    const bool domain = domainParam != 0 && value == domainParam;
    GetSceneModelHooks().runObjectPropertiesDialog(this, domain ? kMappingTab : kGeneralTab);
    return true;
}

TTimeBased* TInstanciableBase::Clone() {
    return Clone(1);
}

// The number of sons just after the domain is added is also its index: as the first son it gets 1.
// The index lives in the shared context, so a kind that declared something earlier would upset it
// for all masters.
void TInstanciableBase::DescribeParams() {
    SetType(kParamGroupType, nullptr);
    SetParamGroup(domain_, GetParamName(kDomainParamName).GetBuffer(), kDomainParamID);
    // Every kind declares the domain first, so its index is the same for all masters.
    GetSceneModelContext().masterShadingDomainParam = GetNbrSons();
}

// The flag is cleared first, so that only warnings from this read count. The user is asked once,
// after the whole record, when a name in it has been read and can go with the question. A refusal
// raises kFailReadRefused.
void TInstanciableBase::ReadFrom(RStream& stream) {
    BlockReadDepth depth;
    readWarning_ = 0;
    RStreamable::ReadFrom(stream);
    if (readWarning_ == 0) return;
    if (!AskToGoOnAfterReadWarning(name_)) RaiseFailure(kFailReadRefused, 0);
}

void TInstanciableBase::ReadTag(uint32_t tag, RStream& stream) {
    switch (tag) {
        case kAnimTag:
            return Read(stream);
        case kNameTag:
            return ReadFittingName(stream, name_);
        case kDomainTag:
            return ReadDomain(stream);
        default:
            RStreamable::ReadTag(tag, stream);
    }
}

// The old domain goes before the new one is read. The new one is installed only when complete;
// should an exception leave the read, the unique_ptr frees it and the master is left without a
// domain.
void TInstanciableBase::ReadDomain(RStream& stream) {
    InstallDomain(nullptr);
    auto domain = std::make_unique<TShadingDomain>();
    domain->ReadFrom(stream);
    InstallDomain(domain.release());
}

void TInstanciableBase::WriteFields(RStream& stream) {
    WriteWithKeyword(stream, kAnimTag);
    TaggedText::PutTokenString(stream, kNameTag, name_);
    // Asking through GetShadingDomain lets the animation data update the domain before it is
    // written. A master without one writes no domain record.
    if (TShadingDomain* domain = GetShadingDomain()) domain->WriteTo(stream);
}

// Takes ownership of the domain; null leaves the master without one. The animation data are
// pointed at the new domain before the old one is deleted, so they do not refer to freed memory in
// between.
void TInstanciableBase::InstallDomain(TShadingDomain* domain) {
    TShadingDomain* old = domain_;
    domain_ = domain;
    // The animation data never keep a son that is gone.
    ChangeParamGroup(domain, GetSceneModelContext().masterShadingDomainParam);
    delete old;
}

// May answer null. Reading has a side effect: when the animation data changed the domain, all
// instances are told that their shading caches are stale.
TShadingDomain* TInstanciableBase::GetShadingDomain() {
    const int16_t domainParam = GetSceneModelContext().masterShadingDomainParam;
    if (HasAnimData() && domainParam != 0 && CheckParamForRead(domainParam)) InvalidateInstances();
    return domain_;
}

TShadingDomain* TInstanciableBase::NewInstalledDomain() {
    auto domain = std::make_unique<TShadingDomain>();
    domain->SetDefaultPrimer();
    InstallDomain(domain.release());
    return domain_;
}

// An existing domain is returned untouched. A new one is mapped by the object's own UV space if
// the kind has any, and spherically if GetNbrUVSpace answers 0; the faces or axis setting keeps
// its default.
TShadingDomain* TInstanciableBase::GetOrCreateShadingDomain() {
    if (domain_ != nullptr) return domain_;
    const int32_t kind =
        GetNbrUVSpace() != 0 ? TShadingDomainMapping::kObjectUV : TShadingDomainMapping::kSpherical;
    TShadingDomainMapping& mapping = NewInstalledDomain()->GetMapping();
    mapping.SetMapping(kind, mapping.GetFacesOrAxis());
    return domain_;
}

// Copies the settings into the domain already in place, so pointers to it and the animation data
// stay good. The source remains the caller's.
void TInstanciableBase::SetShadingDomainFrom(TShadingDomain* source) {
    TShadingDomain* domain = domain_ != nullptr ? domain_ : NewInstalledDomain();
    domain->TakeSettingsFrom(source);
}

// The target takes over the source's id in place of the one its constructor drew. Scene and name
// are assigned directly, so neither SetScene's animation set-up nor a rename notice takes place. A
// source without a domain removes the target's, and the instances are not copied.
void TInstanciableBase::CopyDataTo(int32_t mode, TInstanciableBase* target) {
    CopyData(mode, target);
    target->id_ = id_;
    target->scene_ = scene_;
    target->name_.Assign(name_);
    std::unique_ptr<TShadingDomain> copy(domain_ != nullptr ? domain_->Clone(mode) : nullptr);
    target->InstallDomain(copy.release());
}

void TInstanciableBase::AddInstance(TInstanceFace* instance) {
    // Positions count from 1, so 0 means not listed. Adding an instance a second time raises a
    // failure and leaves it unlisted.
    if (instances_.IndexOf(instance) != 0) {
        instances_.Remove(instance);
        RaiseFailure(kFailGeneral, 0);
        return;
    }
    instances_.Append(instance);
}

void TInstanciableBase::RemoveInstance(TInstanceFace* instance) {
    instances_.Remove(instance);
}

// The count is read again on each pass, so an instance appended during a callback is told as well.
void TInstanciableBase::NotifyInstances(int32_t code) {
    for (int32_t i = 1; i <= instances_.Count(); ++i) GetIndInstance(i)->MasterChanged(code);
}

void TInstanciableBase::InvalidateInstances() {
    for (int32_t i = 1; i <= instances_.Count(); ++i) GetIndInstance(i)->InvalidateShadingCache();
}
