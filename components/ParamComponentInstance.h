#pragma once
#include <cstdint>

#include "components/ComponentInstance.h"
#include "components/ParamBlock.h"
#include "components/TimeBased.h"

// A component instance with a typed parameter block over the extension's own buffer,
// described by its record's parameter map. The buffer comes from "XCodeGetParamsBuffer"
// or, without it, is the instance data itself; for a COM object it is what slot 6 answers
// or, when that is none, the bytes right after the object's interface table pointer.
//
// Lists and map objects that the host reads into the buffer belong to the instance and
// are freed with it; a copy never shares them (a list or map pointer that an extension's
// clone carried over from the source is cleared in the copy).
class TParamComponentInstance : public TComponentInstance {
public:
    TParamComponentInstance() : block_(*this) {}
    ~TParamComponentInstance() override;

    TComponentInstance* Clone() override;
    // The value copy by type; the mode word is not used here.
    virtual void CopyParamValue(uint32_t type, void* destination, const void* source,
                                uint32_t modeWord);
    // 2620 for a record without resources (the generic view around a native pane), else
    // CallGetResID.
    virtual int16_t GetResID();
    virtual void Invalidate();
    virtual void HandleEvent(uint32_t controlID);

    // The extension's view ID; an answer below 1 (or none: -1) gives the record's
    // resource ID.
    int16_t CallGetResID();
    void* GetParamsBuffer();
    TParamBlock& GetBlock() { return block_; }

    // The instance copy; the target forgets its map and buffer; when cloning every value
    // is copied in map order with CopyParamValue and the target is invalidated.
    static void CopyFrom(TParamComponentInstance* source, TParamComponentInstance* target,
                         bool cloning);

    static constexpr int16_t kNativePaneView = 2620;

protected:
    virtual void ReadBlockTag(uint32_t tag, RStream& stream);
    virtual void WriteBlockFields(RStream& stream);

    // Frees this instance's lists and maps (before its data is given back).
    void FreeHostValues();
    // Clears in the target the list and map pointers it shares with the source.
    static void DropSharedValues(TParamComponentInstance* source, TParamComponentInstance* target);

private:
    class Block : public TParamBlock {
    public:
        explicit Block(TParamComponentInstance& owner) : owner_(owner) {}
        uint32_t GetTag() const override { return owner_.GetComponentID(); }
        void* GetParamsBuffer() override { return owner_.GetParamsBuffer(); }
        const TParamMap* GetParamMap() override;
        void ReadTag(uint32_t tag, RStream& stream) override { owner_.ReadBlockTag(tag, stream); }
        void WriteFields(RStream& stream) override { owner_.WriteBlockFields(stream); }

    private:
        TParamComponentInstance& owner_;
    };

    Block block_;
};

// True when both are the same component (COM instances with objects and the same record,
// or C instances with the same entry table) whose 'bool', 'shrt', 'long', 'qfix', 'qfv2',
// 'qfv3' and 'colo' values are equal in map order; other types are not compared.
bool ParamBlocksEqual(TParamComponentInstance* a, TParamComponentInstance* b);

// A parameterised component whose animatable parameters (map flag bit 0) are animated by
// the animation module through its TTimeBased interface, and whose block keeps the
// animation data under 'ACom'.
//
// Copy mode word: the copy mode in the high 16 bits (0 and 3 track changes with
// MarkModified, 3 for whole-block copies; other modes only copy) and the parameter's
// animated index (1-based among the animatable entries, 0 for the others) in the low 16.
class TAnimParamComponent : public TParamComponentInstance {
public:
    static constexpr uint32_t kAnimationTag = FourCharCode("ACom");

    TAnimParamComponent() : timeBased_(*this) {}
    // Frees the map objects and lists, then the animation data.
    ~TAnimParamComponent() override;

    // Stores both; then "XCodeSetTimeBased" is told the instance's animatable interface.
    void SetEntries(TExternComponentEntries* entries, void* data) override;
    TComponentInstance* Clone() override { return CloneWithMode(0); }
    void CopyParamValue(uint32_t type, void* destination, const void* source,
                        uint32_t modeWord) override;
    virtual TAnimParamComponent* CloneWithMode(int32_t mode);

    static void CopyFrom(TAnimParamComponent* source, int32_t mode, TAnimParamComponent* target);
    // Every value from the source with mode 3.
    void CopyParamsFrom(TAnimParamComponent* source);
    bool GetParamByTag(uint32_t tag, void* out) { return GetBlock().GetParam(tag, out); }
    // Marks an animatable parameter modified.
    void SetParamByTag(uint32_t tag, const void* in);
    // Announces the type and the animatable parameters to the animation module; a derived
    // class announces its sub-objects after them.
    virtual void SetupAnimatableParams();

    TTimeBased& GetTimeBased() { return timeBased_; }
    // Set: the instance keeps its own data and values when it is copied in mode 2.
    void SetKeepsOwnData(bool keeps) { keepsOwnData_ = keeps; }

protected:
    // 'ACom' is the animation data, 'bkmp' and 'glmp' the parameter 'MAPV'.
    void ReadBlockTag(uint32_t tag, RStream& stream) override;
    void WriteBlockFields(RStream& stream) override;

private:
    class AnimFace : public TTimeBased {
    public:
        explicit AnimFace(TAnimParamComponent& owner) : owner_(owner) {}
        void Delete() override { delete &owner_; }
        void DescribeParams() override { owner_.SetupAnimatableParams(); }

    private:
        TAnimParamComponent& owner_;
    };

    void CopyMapValue(void* destination, const void* source, uint32_t modeWord);

    AnimFace timeBased_;
    uint8_t keepsOwnData_ = 0;
};
