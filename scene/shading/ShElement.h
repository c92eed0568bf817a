#pragma once
#include <cstdint>

#include "components/ParamComponentInstance.h"
#include "foundation/geometry/ShortRect.h"
#include "foundation/utilities/ValueRecords.h"
#include "hostapi/ShadingRecords.h"

class RGDPort;
class RObject;
class TSharedImage;

// Failure of an operation that cannot be done now: a preview that the waiting thread
// itself is building, or that no other thread is left to finish.
inline constexpr int16_t kFailCannotDoNow = 1023;

// One element of a shader tree: a parameterised, animatable component of the family
// 'shdr' that shades one data type (a channel bit) at a time. The defaults shade through
// GetColor and GetValue, each of which converts the other, so a leaf answers at least one
// of the two. Elements are written and read under their element type.
//
// The preview is a picture shared between copies (the image's users are elements). It is
// invalid, busy while a thread builds it, or valid. A thread that asks for a preview that
// another thread is building waits for it by yielding; the thread that builds it, or a
// thread that no other ready thread could ever wake, fails with kFailCannotDoNow instead.
class TShElement : public TAnimParamComponent {
public:
    static constexpr int32_t kPlainElement = 1;
    static constexpr int32_t kGlobalMixerElement = 2;
    static constexpr int32_t kCompositeElement = 3;

    // Bits of GetOutputKinds.
    static constexpr uint32_t kOutputsValue = 1;
    static constexpr uint32_t kOutputsColor = 2;
    static constexpr uint32_t kOutputsOperator = 8;
    static constexpr uint32_t kOutputsWholeShader = 16;

    // The copy of CopyTo: every value, tracked as a change.
    static constexpr int32_t kCopyWhole = 3;

    static constexpr uint32_t kDataTypeTag = FourCharCode("chnl");
    static constexpr uint32_t kPreviewKindTag = FourCharCode("prkd");

    TShElement(uint32_t elementType, int32_t editorView);
    // Leaves the users of the preview image.
    ~TShElement() override;

    // The operations in slot order after the inherited component operations.

    // Clears the valid flag.
    void Invalidate() override;
    // A new element of the same component (through its record) given this element's data
    // with CopyTo in the mode; raises kFailNoInstance for an element without a record.
    TShElement* CloneWithMode(int32_t mode) override;
    // The component's copy in the mode, then the element's own flags; the target joins
    // this element's preview image, not busy and not valid.
    virtual void CopyTo(TShElement* target, int32_t mode = kCopyWhole);
    virtual bool IsEqualTo(TShElement* other);
    virtual bool IsComplex() { return false; }
    virtual bool IsWholeShader() { return ShadesChannels(); }
    virtual bool ShadesChannels() { return false; }
    // Clears the constant-channel mask; an element that varies also clears the constant
    // byte.
    virtual ShadingFlags* GetShadingFlags(ShadingFlags* flags);
    virtual bool TestElement(TShElement* other) { return IsEqualTo(other); }
    virtual bool DependsOnShElem() { return dependsOnElement_ != 0; }
    // Answers ShadesChannels.
    virtual bool SetDataType(uint32_t type);
    // The element that must replace this one after the other was dropped on it, or none.
    virtual TShElement* Absorb(TShElement* element);
    // Writes the data type's channel of the request: straight through at full coverage,
    // else blended by the shape's coverage. The vector channel is never blended.
    virtual void DoShade(ShadingRequest* request, ShadingShapePublic* shape);
    // The grey (r + 2g + b) / 4 of GetColor.
    virtual FixedNumber* GetValue(FixedNumber* out, ShadingRequest* request,
                                  ShadingShapePublic* shape);
    // The grey colour of GetValue.
    virtual ColorValue* GetColor(ColorValue* out, ShadingRequest* request,
                                 ShadingShapePublic* shape);
    // The bump vector from differences of GetValue a 256th of the UV extent along u and v;
    // zero for a constant element.
    virtual FixedVector3* GetVector(FixedVector3* out, ShadingRequest* request,
                                    ShadingShapePublic* shape);
    virtual TShElement* CloneChannel(uint32_t type);
    virtual uint32_t GetOutputKinds() { return outputKinds_; }
    virtual void SetDataKind(int32_t) {}
    virtual int32_t GetChildKind(uint32_t) { return 0; }
    virtual TShElement* Extract();
    virtual void SetSubElement(bool subElement) { subElement_ = subElement ? 1 : 0; }
    // True when the old element was found below this one and replaced.
    virtual bool ReplaceElement(TShElement*, TShElement*, bool) { return false; }
    // Waits while busy when asked to, builds when asked to, then copies the image (if any)
    // into the port at (0, 0), at the image's size or at the rectangle's.
    virtual void DrawPreview(const ShortRect& rect, bool build, RGDPort* port, bool wait);
    virtual void InvalidatePreview();
    // Joins the other's image; answers true (and this preview becomes invalid) when the
    // other's preview was not valid.
    virtual bool TakePreviewFrom(TShElement* other);
    virtual void ValidatePreview() { previewInvalid_ = 0; }
    // Renders the preview through the preview renderer unless it is valid; waits instead
    // when another thread is building it. A failure leaves the preview not busy.
    virtual void BuildPreview();
    virtual bool IsExtensionElement() { return editorFlag_ != 0; }
    virtual void OpenMap(RObject*, int32_t, const ColorValue*) {}
    virtual int32_t GetEditorViewID() { return editorView_; }
    virtual uint32_t GetElementType() { return elementType_; }
    // A parameter by tag, as extensions reach it: the parameter block's values here, the
    // element's own fields in the built-in elements. False for a tag the element lacks;
    // setting an animatable value reports it modified.
    virtual bool GetParameter(uint32_t tag, void* out) { return GetParamByTag(tag, out); }
    virtual bool SetParameter(uint32_t tag, const void* in);

    uint32_t GetDataType() const { return dataType_; }
    bool IsSubElement() const { return subElement_ != 0; }
    bool NeedsBlend() const { return needsBlend_ != 0; }
    int32_t GetElementClass() const { return elementClass_; }
    int32_t GetPreviewKind() const { return previewKind_; }
    void SetPreviewKind(int32_t kind) { previewKind_ = kind; }
    TSharedImage* GetPreviewImage() const { return previewImage_; }
    // Not invalid, with an image that is complete.
    bool IsPreviewValid() const;
    bool IsPreviewBusy() const { return previewBusy_ != 0; }
    bool IsPreviewInvalid() const { return previewInvalid_ != 0; }
    bool IsPreviewPrivate() const { return previewPrivate_ != 0; }
    bool IsValid() const { return valid_ != 0; }
    void SetPreviewAtImageSize(bool atImageSize) { previewAtImageSize_ = atImageSize ? 1 : 0; }

protected:
    // 'chnl' and 'prkd' after the component's fields and animation data; 'chnl' only for
    // an element that shades one channel and is no sub-element.
    void ReadBlockTag(uint32_t tag, RStream& stream) override;
    void WriteBlockFields(RStream& stream) override;

    // Leaves the present preview image's users and joins the new one's (none allowed).
    void JoinPreviewImage(TSharedImage* image);

    uint8_t valid_ = 0;
    uint8_t dependsOnElement_ = 0;
    uint8_t needsBlend_ = 0;
    uint32_t dataType_ = ShadingChannelColor;
    uint8_t subElement_ = 0;
    TSharedImage* previewImage_ = nullptr;
    int32_t previewKind_ = 1;
    uint8_t previewInvalid_ = 1;
    uint8_t previewAtImageSize_ = 1;
    uint8_t previewBusy_ = 0;
    uint8_t previewPrivate_ = 1;
    uint8_t editorFlag_ = 0;
    uint32_t outputKinds_ = kOutputsValue;
    int32_t elementClass_ = kPlainElement;
    uint32_t elementType_;
    int32_t editorView_;

private:
    // Yields until the preview is not busy; raises kFailCannotDoNow where waiting would
    // never end.
    void WaitWhilePreviewBusy();

    // The thread that set busy (0: none, the program thread before the scheduler runs).
    int32_t builderThread_ = 0;
};

// Puts a new element (or none) into an owner's child slot: an element of the same type
// in the slot takes the new one's data and stays, with its animation; otherwise the slot
// gets a copy (mode 2), or is emptied, and the owner's animation tree hears of the new
// group at its parameter index. The element taken out is deleted last; the caller keeps
// the element it passed.
void ReplaceChildElement(TTimeBased& owner, TShElement*& slot, int16_t paramIndex,
                         TShElement* replacement);

// Older scene files (format version below 4) cannot hold movie map elements: whether the
// element is one that the format version being written lacks.
bool IsMissingFromFormat(TShElement* element);
// What such a file holds in its place: a new default element of the family with the
// element's data type and sub-element flag, owned by the caller; none without a default.
TShElement* NewFormatStandIn(TShElement* element);
