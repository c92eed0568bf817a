/*
 * Connects component objects to animation data kept by a separate module, which is reached through
 * a table of functions. A TTimeBased holds that data as an opaque pointer, and its forwarding
 * methods do nothing or answer zero while the pointer is null or the function is missing.
 * EnsureData creates the data, declares the parameters and then does the same for the sons.
 * TParamGroup adds a list of children and declares them again when the list changes, so that the
 * module's numbering follows the list.
 */
#include "components/TimeBased.h"

#include "components/AnimationModule.h"
#include "foundation/containers/ElementArray.h"
#include "foundation/failure/ExtensionBoundary.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/text/TaggedText.h"
#include "hostapi/AnimationModuleEntries.h"

namespace {

// The module function bound in the field, or null when the module is absent or lacks it.
template <typename Proc>
Proc Entry(KVEntry TAnimModuleEntries::*field) {
    const TAnimModuleEntries* entries = GetAnimModuleEntries();
    if (entries == nullptr || !IsBoundEntry(entries->*field)) return nullptr;
    // The compiler cannot check this cast: the Proc type named by the caller must match the
    // signature of the table field.
    return reinterpret_cast<Proc>(entries->*field);
}

// Calls the module function with the object's data; nothing without function or data.
template <typename Proc, typename... Args>
bool CallWithData(void* data, KVEntry TAnimModuleEntries::*field, Args... args) {
    // An object without data is the common case, and it needs no look at the module.
    if (data == nullptr) return false;
    Proc proc = Entry<Proc>(field);
    if (proc == nullptr) return false;
    CallAnimModule([&] { proc(data, args...); });
    // True only says that the function was called, not that it succeeded.
    return true;
}

// The same for functions with an answer, which is 0 when nothing was called.
template <typename Proc, typename... Args>
auto AskWithData(void* data, KVEntry TAnimModuleEntries::*field, Args... args) {
    // The call inside decltype is not evaluated; it only supplies the answer's type, and the
    // braces set it to zero or null.
    decltype(Entry<Proc>(field)(data, args...)) answer{};
    if (data == nullptr) return answer;
    Proc proc = Entry<Proc>(field);
    if (proc != nullptr) CallAnimModule([&] { answer = proc(data, args...); });
    return answer;
}

extern "C" void AppendToElementArray(void* array, const void* element) {
    RunHostEntry([&] {
        auto* target = static_cast<ElementArray*>(array);
        // Positions are 1-based, so Count() + 1 adds at the end and elements already in the array
        // stay.
        target->InsertAt(target->Count() + 1, element);
    });
}

AnimArraySink SinkOf(ElementArray* array) {
    return {array, AppendToElementArray};
}

}  // namespace

TTimeBased::~TTimeBased() {
    CallWithData<AnimDeleteProc>(data_, &TAnimModuleEntries::deleteData);
}

int16_t TTimeBased::GetNbrSons() {
    return AskWithData<AnimGetNbrSonsProc>(data_, &TAnimModuleEntries::getNbrSons);
}

void* TTimeBased::GetSonInd(int16_t index, intptr_t* value1, intptr_t* value2,
                            bool* isTimeBased) {
    uint8_t group = 0;
    void* son = AskWithData<AnimGetSonIndProc>(data_, &TAnimModuleEntries::getSonInd, index,
                                               value1, value2, &group);
    // Set to false as well when nothing was called, so the caller never reads an unset flag.
    if (isTimeBased != nullptr) *isTimeBased = group != 0;
    return son;
}

TTimeBased* TTimeBased::GetFather() {
    // A cast from void* adjusts nothing, so the pointer must have been handed over as a
    // TTimeBased*, as EnsureData does with this.
    return static_cast<TTimeBased*>(
        AskWithData<AnimGetFatherProc>(data_, &TAnimModuleEntries::getFather));
}

uint32_t TTimeBased::GetType() {
    return AskWithData<AnimGetTypeProc>(data_, &TAnimModuleEntries::getType);
}

bool TTimeBased::PosePropertiesDialog(intptr_t, int32_t option) {
    // The object does not know its own place, so it searches its father's sons, numbered from 1,
    // for itself. The father then receives the second value reported for that son, while the first
    // argument given here is ignored. Without a father the answer is false; a father that does not
    // list this object is a failure.
    TTimeBased* father = GetFather();
    if (father == nullptr) return false;
    int16_t count = father->GetNbrSons();
    for (int16_t i = 1; i <= count; ++i) {
        intptr_t first = 0;
        intptr_t second = 0;
        if (father->GetSonInd(i, &first, &second, nullptr) == this)
            return father->PosePropertiesDialog(second, option);
    }
    RaiseFailure(kFailGeneral, 0);
    return false;
}

TTimeBased* TTimeBased::Clone() {
    RaiseFailure(kFailGeneral, 0);
    return nullptr;
}

void TTimeBased::EnsureData(bool want) {
    // Nothing is declared again when the state already matches, so repeated calls are cheap.
    if (HasAnimData() == want) return;
    if (!want) {
        CallWithData<AnimDeleteProc>(data_, &TAnimModuleEntries::deleteData);
        // Cleared so that the destructor does not delete the same data again.
        data_ = nullptr;
        return;
    }
    auto make = Entry<AnimNewProc>(&TAnimModuleEntries::newData);
    // Without the module the object simply stays without data; no failure is raised.
    if (make == nullptr) return;
    CallAnimModule([&] { data_ = make(); });
    CallWithData<AnimSetXTimeBasedProc>(data_, &TAnimModuleEntries::setXTimeBased,
                                        static_cast<void*>(this));
    // Has to follow the creation of the data, because SetParam and the other declaring calls are
    // dropped while data_ is null. The sons are counted afterwards so that those declared here are
    // included.
    DescribeParams();
    int16_t count = GetNbrSons();
    for (int16_t i = 1; i <= count; ++i) {
        bool group = false;
        void* son = GetSonInd(i, nullptr, nullptr, &group);
        // Only a son flagged as time-based may be cast; other sons are plain values.
        if (group && son != nullptr) static_cast<TTimeBased*>(son)->EnsureData(true);
    }
}

void TTimeBased::WriteWithKeyword(RStream& stream, uint32_t tag) {
    // Text of version 3 or lower gets no animation block at all.
    if (gTaggedTextVersion <= 3) return;
    CallWithData<AnimWriteWithKeywordProc>(data_, &TAnimModuleEntries::writeWithKeyword,
                                           static_cast<void*>(&stream), tag);
}

void TTimeBased::Read(RStream& stream) {
    SetAnimationDataRead(true);
    auto read = Entry<AnimReadProc>(&TAnimModuleEntries::read);
    // Tested before EnsureData, so an object gains no data when its block cannot be read. Skipping
    // the value moves the stream past the block.
    if (read == nullptr) {
        TaggedText::SkipValue(stream);
        return;
    }
    EnsureData(true);
    CallWithData<AnimReadProc>(data_, &TAnimModuleEntries::read, static_cast<void*>(&stream));
}

void TTimeBased::CopyData(int32_t mode, TTimeBased* target) {
    if (mode != 1 || target == nullptr) return;
    // Matches the target to the source first, so copying from an object without data also removes
    // the target's data. Modes other than 1 never get here and leave the target as it was.
    target->EnsureData(HasAnimData());
    if (target->HasAnimData())
        CallWithData<AnimCopyDataProc>(data_, &TAnimModuleEntries::copyData, target->data_);
}

void TTimeBased::SetTimeManager(TComponentInstance* timeManager) {
    void* manager = timeManager != nullptr ? timeManager->GetData() : nullptr;
    CallWithData<AnimSetTimeManagerProc>(data_, &TAnimModuleEntries::setTimeManager, manager);
}

bool TTimeBased::CheckParamForRead(int16_t n) {
    return AskWithData<AnimCheckParamForReadProc>(data_, &TAnimModuleEntries::checkParamForRead,
                                                  n) != 0;
}

void TTimeBased::MarkModifiedInModule(int16_t n) {
    CallWithData<AnimMarkModifiedProc>(data_, &TAnimModuleEntries::markModified, n);
}

void TTimeBased::SetType(uint32_t type, void* extra) {
    CallWithData<AnimSetTypeProc>(data_, &TAnimModuleEntries::setType, type, extra);
}

void TTimeBased::SetParamGroup(TTimeBased* subObject, const char* name, uint32_t id) {
    // Works in both directions: a subobject with data loses it when this object has none.
    if (subObject != nullptr) subObject->EnsureData(HasAnimData());
    CallWithData<AnimSetParamGroupProc>(data_, &TAnimModuleEntries::setParamGroup,
                                        static_cast<void*>(subObject), name, id);
}

void TTimeBased::SetParam(void* address, const char* name, uint32_t id, uint32_t valueType) {
    CallWithData<AnimSetParamProc>(data_, &TAnimModuleEntries::setParam, address, name, id,
                                   valueType);
}

void TTimeBased::ClearParams() {
    CallWithData<AnimClearParamsProc>(data_, &TAnimModuleEntries::clearParams);
}

void TTimeBased::EnableParam(int16_t n, bool enabled) {
    CallWithData<AnimEnableParamProc>(data_, &TAnimModuleEntries::enableParam, n,
                                      static_cast<uint8_t>(enabled));
}

void TTimeBased::ChangeParamGroup(TTimeBased* subObject, int16_t n) {
    // Unlike SetParamGroup, this only creates data and never removes it.
    if (subObject != nullptr && HasAnimData()) subObject->EnsureData(true);
    CallWithData<AnimChangeParamGroupProc>(data_, &TAnimModuleEntries::changeParamGroup,
                                           static_cast<void*>(subObject), n);
}

bool TTimeBased::ReadAnimDataArray(int16_t n, int32_t begin, int32_t end, int32_t step,
                                   ElementArray* out) {
    // The sink lives on the stack, so the module may use it only during this call. Values are
    // appended to whatever out already holds.
    AnimArraySink sink = SinkOf(out);
    return AskWithData<AnimReadAnimDataArrayProc>(data_, &TAnimModuleEntries::readAnimDataArray,
                                                  n, begin, end, step, &sink) != 0;
}

bool TTimeBased::ReadKeyTimePosArray(int16_t n, int32_t begin, int32_t end,
                                     ElementArray* outValues, ElementArray* outTimes) {
    AnimArraySink values = SinkOf(outValues);
    AnimArraySink times = SinkOf(outTimes);
    return AskWithData<AnimReadKeyTimePosArrayProc>(
               data_, &TAnimModuleEntries::readKeyTimePosArray, n, begin, end, &values,
               &times) != 0;
}

bool TTimeBased::CalculateParam(void* out, int16_t n, int32_t time) {
    // False also covers the case where nothing was called, and then out has not been written.
    return AskWithData<AnimCalculateParamProc>(data_, &TAnimModuleEntries::calculateParam, out,
                                               n, time) != 0;
}

void TTimeBased::SetTweener(int32_t time, int16_t n, void* tweener) {
    // Time comes before the parameter number here, the reverse of CalculateParam.
    CallWithData<AnimSetTweenerProc>(data_, &TAnimModuleEntries::setTweener, time, n, tweener);
}

TParamGroup::~TParamGroup() {
    // DeleteChild is not called on the remaining children here.
    children_.FreeStorage();
}

void TParamGroup::RedeclareChildren() {
    if (!HasAnimData()) return;
    // Clearing first lets every child be declared under its current list position: putting X
    // before A and B makes them 1, 2 and 3. Without animation data there is nothing to renumber.
    ClearParams();
    for (int32_t i = 1; i <= children_.Count(); ++i) DeclareChild(i, children_.At(i));
}

void TParamGroup::InsertFirstChild(void* child) {
    children_.InsertAt(1, child);
    RedeclareChildren();
}

void TParamGroup::AppendChild(void* child) {
    children_.Append(child);
    RedeclareChildren();
}

void TParamGroup::RemoveChild(void* child) {
    // The child only leaves the list; DeleteChild is not called, so the caller still has to deal
    // with the object.
    children_.Remove(child);
    RedeclareChildren();
}

void TParamGroup::InsertChildren(const PointerList& other, int32_t first, int32_t n,
                                 int32_t at) {
    children_.InsertRange(other, first, n, at);
    RedeclareChildren();
}

void TParamGroup::RemoveChildrenIf(PointerList::Predicate predicate, void* value) {
    children_.RemoveIf(predicate, value);
    RedeclareChildren();
}

void TParamGroup::CopyChildrenTo(int32_t mode, TParamGroup* target) {
    // Comes first because in mode 1 it settles whether the target has animation data, which the
    // final RedeclareChildren depends on. The target must be a different, non-null group, since
    // its own children are deleted before the copies are made.
    CopyData(mode, target);
    while (target->children_.Count() > 0) target->DeleteChild(target->children_.PopLast());
    for (int32_t i = 1; i <= children_.Count(); ++i)
        target->children_.Append(target->CloneChild(mode, children_.At(i)));
    target->RedeclareChildren();
}

void TParamGroup::SyncChildrenFrom(TParamGroup* other) {
    bool changed = false;
    for (int32_t i = 1; i <= other->children_.Count(); ++i) {
        // Count is i - 1 at this point, so the clone lands at position i and ReplaceChild below
        // can address it. With 2 children here and 3 in the other group, the third is cloned and
        // all three go through ReplaceChild.
        if (children_.Count() < i) {
            children_.Append(CloneChild(0, other->children_.At(i)));
            changed = true;
        }
        ReplaceChild(i, other->children_.At(i));
    }
    while (children_.Count() > other->children_.Count()) {
        DeleteChild(children_.PopLast());
        changed = true;
    }
    // Equal counts leave the positions as they were, so the declarations are kept.
    if (changed) RedeclareChildren();
}

void TParamGroup::SetChildAt(int32_t index, void* child) {
    // Neither deletes the previous child nor redeclares the list; both are left to the caller.
    children_.SetAt(index, child);
}
