#pragma once
#include <cstdint>

#include "foundation/containers/PointerList.h"
#include "foundation/memory/PooledObject.h"

class ElementArray;
class RStream;
class TComponentInstance;

// The interface of every animatable object. The object declares its animatable values
// (parameters, by address) and sub-objects (parameter groups) in DescribeParams; the
// keys, tracks and interpolation belong to the outside animation module, which keeps
// them in one opaque data handle per object. Without the module, or without data, every
// operation does nothing and answers 0 or false. Data, once made, exist for every
// parameter group of the object too. Parameters are registered by address, so an object
// never moves while it has data: it cannot be copied.
class TTimeBased : public PooledObject {
public:
    TTimeBased() = default;
    // Gives the data back to the module.
    virtual ~TTimeBased();
    TTimeBased(const TTimeBased&) = delete;
    TTimeBased& operator=(const TTimeBased&) = delete;

    // Destroys the whole object through its animatable interface.
    virtual void Delete() { delete this; }
    virtual int16_t GetNbrSons();
    // The son at index (1..GetNbrSons): a parameter's address or a group's object; the two
    // values are the module's own.
    virtual void* GetSonInd(int16_t index, intptr_t* value1, intptr_t* value2,
                            bool* isTimeBased);
    virtual TTimeBased* GetFather();
    virtual uint32_t GetType();
    // Forwarded to the father with the second value its GetSonInd gives for this object;
    // false without a father, -1 when the father does not list it.
    virtual bool PosePropertiesDialog(intptr_t value, int32_t option);
    virtual void InvalidateCaches() {}
    // -1 in the base.
    virtual TTimeBased* Clone();
    virtual void DescribeParams() {}

    bool HasAnimData() const { return data_ != nullptr; }
    void* GetAnimData() const { return data_; }

    void EnsureData(bool want);
    // Only while the format version being written is above 3.
    void WriteWithKeyword(RStream& stream, uint32_t tag);
    // Skips the value when the module cannot read it.
    void Read(RStream& stream);
    // Mode 1 gives the target data exactly when this object has some, and copies them;
    // other modes do nothing.
    void CopyData(int32_t mode, TTimeBased* target);
    void SetTimeManager(TComponentInstance* timeManager);
    bool CheckParamForRead(int16_t n);
    // Inline: setters call it on every change, and an object without data has nothing to mark.
    void MarkModified(int16_t n) {
        if (data_ != nullptr) MarkModifiedInModule(n);
    }
    void SetType(uint32_t type, void* extra);
    void SetParamGroup(TTimeBased* subObject, const char* name, uint32_t id);
    void SetParam(void* address, const char* name, uint32_t id, uint32_t valueType);
    void ClearParams();
    void EnableParam(int16_t n, bool enabled);
    void ChangeParamGroup(TTimeBased* subObject, int16_t n);
    // The arrays hold 32-bit values (the parameter's value type) and 32-bit ticks.
    bool ReadAnimDataArray(int16_t n, int32_t begin, int32_t end, int32_t step,
                           ElementArray* out);
    bool ReadKeyTimePosArray(int16_t n, int32_t begin, int32_t end, ElementArray* outValues,
                             ElementArray* outTimes);
    bool CalculateParam(void* out, int16_t n, int32_t time);
    void SetTweener(int32_t time, int16_t n, void* tweener);

private:
    void MarkModifiedInModule(int16_t n);

    void* data_ = nullptr;
};

// A parameter group: an animatable object whose parameters are its children, in order.
// Every change of the list declares the children again.
class TParamGroup : public TTimeBased {
public:
    TParamGroup() = default;
    // Frees the list; the derived class deletes the children.
    ~TParamGroup() override;

    void DescribeParams() override { RedeclareChildren(); }

    virtual TParamGroup* CloneWithMode(int32_t mode) = 0;
    virtual void UpdateChangedChildren() {}
    virtual void DeclareChild(int32_t index, void* child) = 0;
    virtual void* CloneChild(int32_t mode, void* child) = 0;
    virtual void DeleteChild(void* child) = 0;
    virtual void ReplaceChild(int32_t index, void* replacement) = 0;

    void RedeclareChildren();
    void InsertFirstChild(void* child);
    void AppendChild(void* child);
    void RemoveChild(void* child);
    // n items of the other list from its index first, inserted before at.
    void InsertChildren(const PointerList& other, int32_t first, int32_t n, int32_t at);
    void RemoveChildrenIf(PointerList::Predicate predicate, void* value);
    void CopyChildrenTo(int32_t mode, TParamGroup* target);
    void SyncChildrenFrom(TParamGroup* other);

    const PointerList& GetChildren() const { return children_; }

protected:
    // For ReplaceChild, which stores what replaces child index.
    void SetChildAt(int32_t index, void* child);

private:
    PointerList children_;
};
