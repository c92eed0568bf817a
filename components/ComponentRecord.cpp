/*
 * Describes components and turns their records into instances along one of three routes. A
 * built-in record just runs its creator. A C extension's record binds its entry table when first
 * needed, has the extension make the data, and puts table and data into a new instance. A COM
 * record makes an object, initialises it with the host and puts that in. Making data or objects
 * runs under a ResourceContextGuard built from the record, which relies on the module set by the
 * external constructors. The parameter map is read on demand under the same guard and then kept.
 */
#include "components/ComponentRecord.h"

#include <cstring>

#include "components/COMHost.h"
#include "components/ComponentInstance.h"
#include "components/EntryTable.h"
#include "components/ExtensionModule.h"
#include "components/ParamMap.h"
#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"

namespace {

constexpr uint32_t kExternalKind = 0x63657874;  // 'cext'
constexpr uint32_t kBuiltInKind = 0x63696E74;   // 'cint'
// Item 1: the file name of built-in components; item 2: their comment.
constexpr int16_t kBuiltInTexts = 5406;

// Null gives an empty text. strncpy adds no terminator to a text that fills its limit, so the last
// byte is set by hand: a 70-character name keeps its first 63. Shorter texts are padded with
// zeros, so nothing of an earlier, longer text remains.
template <size_t N>
void CopyCut(char (&field)[N], const char* text) {
    std::strncpy(field, text != nullptr ? text : "", N - 1);
    field[N - 1] = 0;
}

}  // namespace

TComponentRecord::TComponentRecord(uint32_t family, uint32_t component, const char* name,
                                   InstanceCreator creator)
    : family_(family), component_(component), creator_(creator) {
    CopyCut(name_, name);
}

// Defined here because destroying the map's unique_ptr needs the complete TParamMap, which the
// header only declares.
TComponentRecord::~TComponentRecord() = default;

void TComponentRecord::SetSecondName(const char* text) {
    CopyCut(secondName_, text);
}

void TComponentRecord::SetComment(const char* text) {
    CopyCut(comment_, text);
}

void TComponentRecord::SetVersion(const char* text) {
    CopyCut(version_, text);
}

// Null data or a size of zero or less clears the pointer and size. The block must not lie inside
// the record's own copy, which assign overwrites, and pointers taken from an earlier copy are no
// longer valid afterwards.
void TComponentRecord::CopyPrivateData(const void* data, int32_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr || size <= 0) return SetPrivateData(nullptr, 0);
    ownedPrivateData_.assign(bytes, bytes + size);
    SetPrivateData(ownedPrivateData_.data(), size);
}

const TParamMap* TComponentRecord::GetParamMap() {
    if (paramMap_ != nullptr) return paramMap_.get();
    ResourceContextGuard guard(this);
    std::unique_ptr<TParamMap> map;
    if (HasResources()) {
        map = ReadParamMapResource(resourceID_);
    } else {
        // Only a null-object failure counts as "this library has no map"; others are raised on
        // before paramMap_ is set. Failures in the resource branch are not caught here.
        std::optional<CaughtFailure> failure =
            CatchFailure([&] { map = ReadDLLParamMap(resourceID_); });
        if (failure && failure->code != kFailNullObject) {
            RaiseFailure(failure->code, failure->message);
            return nullptr;
        }
    }
    // An empty map is kept too, so a component without one is not searched again.
    paramMap_ = map != nullptr ? std::move(map) : std::make_unique<TParamMap>();
    return paramMap_.get();
}

TBuiltInComponentRecord::TBuiltInComponentRecord(uint32_t family, uint32_t component,
                                                 const char* name, InstanceCreator creator)
    : TComponentRecord(family, component, name, creator) {
    RString255 comment;
    ReadResourceString(comment, kBuiltInTexts, 2);
    SetComment(comment.GetBuffer());
}

uint32_t TBuiltInComponentRecord::GetKind() const {
    return kBuiltInKind;
}

void TBuiltInComponentRecord::GetFileName(RString& name) const {
    ReadResourceString(name, kBuiltInTexts, 1);
}

// A record without a creator makes a plain TComponentInstance. A creator must not return null,
// since its result is used at once. The instance only borrows the record, which must outlive it.
TComponentInstance* TComponentRecord::NewInstance() {
    TComponentInstance* instance = creator_ != nullptr ? creator_() : new TComponentInstance;
    instance->SetRecord(this);
    return instance;
}

TExternalComponentRecord::TExternalComponentRecord(uint32_t family, uint32_t component,
                                                   const char* name, InstanceCreator creator,
                                                   TExternComponentEntries* entries)
    : TComponentRecord(family, component, name, creator), entries_(entries) {
    SetModule(entries != nullptr ? entries->GetModule() : nullptr);
}

// A failure must not leave a destructor. The Unload reached here is this class's own, even for a
// derived record, because the derived part is already gone.
TExternalComponentRecord::~TExternalComponentRecord() {
    CatchFailure([&] { Unload(); });
}

TComponentInstance* TExternalComponentRecord::CreateInstance() {
    if (entries_ == nullptr) return NewInstance();
    // Binding comes before the entry is read from the table below.
    if (!entries_->IsBound()) entries_->Load();
    auto make = reinterpret_cast<ExternComponentNewProc>(entries_->externComponentNew);
    void* data = nullptr;
    {
        // The data is made before the instance, so a failure in the extension leaves no half-built
        // instance. The inner block puts the resources back before the program's creator runs.
        ResourceContextGuard guard(this);
        CallIntoExtension([&] { data = make(); });
    }
    TComponentInstance* instance = NewInstance();
    instance->SetEntries(entries_, data);
    return instance;
}

uint32_t TExternalComponentRecord::GetKind() const {
    return kExternalKind;
}

// A second call finds no table and does nothing. Instances made from the table must be gone first,
// as they still point to it. Afterwards the record acts as one without a library.
void TExternalComponentRecord::Unload() {
    if (entries_ == nullptr) return;
    if (entries_->IsBound()) entries_->Unload();
    delete entries_;
    entries_ = nullptr;
    SetModule(nullptr);
}

void TExternalComponentRecord::GetFileName(RString& name) const {
    if (entries_ != nullptr && entries_->GetModule() != nullptr)
        entries_->GetModule()->GetFileName(name);
    else
        name.AssignNulTerminated("");
}

// Without a module the answer is true, which sends GetParamMap to the resource chain instead of a
// library's export.
bool TExternalComponentRecord::HasResources() {
    return GetModule() == nullptr || GetModule()->HasResources();
}

TCOMComponentRecord::TCOMComponentRecord(uint32_t family, uint32_t component, const char* name,
                                         InstanceCreator creator, const GUID& interfaceID,
                                         const GUID& classID, ExtensionModule* module)
    : TComponentRecord(family, component, name, creator),
      interfaceID_(interfaceID),
      classID_(classID) {
    SetModule(module);
}

// Gives back one load for each object counted: three objects made, three releases. The count rises
// only once a module is known, so the loop needs no null check.
TCOMComponentRecord::~TCOMComponentRecord() {
    for (; objectCount_ > 0; --objectCount_) GetModule()->Release();
}

TComponentInstance* TCOMComponentRecord::CreateInstance() {
    KVComponentObject* object = CreateCOMObject();
    if (object == nullptr) return nullptr;
    TComponentInstance* instance = NewInstance();
    instance->SetCOMObject(object);
    return instance;
}

uint32_t TCOMComponentRecord::GetKind() const {
    return kExternalKind;
}

void TCOMComponentRecord::GetFileName(RString& name) const {
    if (GetModule() != nullptr)
        GetModule()->GetFileName(name);
    else
        name.AssignNulTerminated("");
}

bool TCOMComponentRecord::HasResources() {
    return GetModule() == nullptr || GetModule()->HasResources();
}

KVComponentObject* TCOMComponentRecord::CreateCOMObject() {
    ExtensionModule* module = GetModule();
    if (module == nullptr) return nullptr;
    void* object = nullptr;
    {
        ResourceContextGuard guard(this);
        if (FAILED(module->CreateCOMInstance(classID_, nullptr, CLSCTX_INPROC_SERVER, interfaceID_,
                                             &object)))
            return nullptr;
    }
    // Counted as soon as the object exists and before Initialize, so the library's load is given
    // back even if Initialize raises. A failed creation returns earlier and counts nothing.
    ++objectCount_;
    auto* component = static_cast<KVComponentObject*>(object);
    ResourceContextGuard guard(this);
    CallIntoExtension([&] { component->lpVtbl->Initialize(component, GetCOMHost()); });
    return component;
}
