#pragma once
#include <cstdint>
#include <vector>

#include "components/TimeBased.h"
#include "foundation/text/RStreamable.h"
#include "scene/shading/DomainMapping.h"
#include "scene/shading/ShadingShape.h"

class TShComposite;
class TShElement;

// The shading shapes of a domain, top layer first: a parameter group of the animation
// tree that owns them.
class TShapeListGroup : public TParamGroup {
public:
    ~TShapeListGroup() override;

    int32_t Count() const { return GetChildren().Count(); }
    // Index from 1; none outside the list.
    TShadingShape* At(int32_t index) const {
        return static_cast<TShadingShape*>(GetChildren().At(index));
    }

    void DescribeParams() override;
    TParamGroup* CloneWithMode(int32_t mode) override;
    void DeclareChild(int32_t index, void* child) override;
    void* CloneChild(int32_t mode, void* child) override;
    void DeleteChild(void* child) override;
    // Keeps shape index when it is of the source's kind, else puts a clone of the source
    // there; either way it takes the source's shader, opacity and box.
    void ReplaceChild(int32_t index, void* source) override;
    void DeleteAll();
};

// The shading of one object: a mapping of its points into (u, v), shading shapes layered
// in that space, and the primer, which carries the object's main shader and covers
// everything. An instance's domain sees its master's as the parent: shading walks this
// domain's shapes, then the parent's, then the primers, from the top down, and shades
// from the bottom up, so that covering layers paint over or blend onto those below; an
// opaque layer that gives exactly the wanted channels hides everything under it.
//
// Shading writes the stored coordinates of both domains, so a domain is never shaded on
// two threads at once. The hit and UV records come back as they were, apart from the
// UV-space index, which a mapping sets to 0.
class TShadingDomain : public RStreamable, public TTimeBased {
public:
    TShadingDomain();
    ~TShadingDomain() override;

    uint32_t GetTag() const override;

    int32_t GetMappingKind() const { return mapping_.GetMappingKind(); }
    TShadingDomainMapping& GetMapping() { return mapping_; }
    const TShadingDomainMapping& GetMapping() const { return mapping_; }
    uint32_t GetChannelMask() const { return channelMask_; }
    bool AreShapesActive() const { return shapesActive_ != 0; }
    void SetShapesActive(bool active) { shapesActive_ = active ? 1 : 0; }

    // The caller keeps the shader it passes; none deletes the primer.
    void SetPrimer(TShElement* shader);
    // SetPrimer with the family's default object shader, when it is loaded.
    void SetDefaultPrimer();
    void RemovePrimer();
    TShElement* GetPrimerShader() const;
    TPrimerShape* GetPrimer() const { return primer_; }
    // A simple composite (channel 1 the colour, channels 6, 5, 2 and 3 the values) built
    // from the primer's composite, or from nothing, becomes the primer's shader.
    void SetSimplePrimer(const ColorValue& color, FixedNumber value6, FixedNumber value5,
                         FixedNumber value2, FixedNumber value3);

    using ShapeFunction = void (*)(TShadingShape* shape, void* data);

    // The domain owns what it is given and gives up what it hands back. A shape it holds
    // already is not inserted again.
    void AddShadingShape(TShadingShape* shape);
    void RemoveShadingShape(TShadingShape* shape);
    void InsertShapes(const PointerList& shapes);
    void AppendShapes(const PointerList& shapes);
    // The list becomes the shapes given; those of the old list left out are deleted, so a
    // reordered list from GetShapeList may be given back.
    void ReplaceShapes(const PointerList& shapes);
    // New takes old's place when old is listed; old is then the caller's.
    void ReplaceShape(TShadingShape* oldShape, TShadingShape* newShape);
    // New lists, owned by the caller; the shapes stay the domain's, unless removed.
    PointerList* GetShapeList() const;
    PointerList* GetSelectedShapes(bool remove);
    // In list order; the function leaves the list as it is.
    void ForEachShape(ShapeFunction function, void* data) const;
    void ForEachSelectedShape(ShapeFunction function, void* data) const;
    TShadingShape* FirstSelectedShape() const;
    void SelectAllShapes(bool selected);
    // When the domain's shapes are active, every shape finishes editing; none is removed.
    static void FinishAllShapes(TShadingDomain* domain);
    int32_t GetShapeCount() const { return shapes_.Count(); }
    // Index from 1.
    TShadingShape* GetShape(int32_t index) const { return shapes_.At(index); }
    TShadingShape* GetCurrentShape() const { return current_; }
    // An old current shape with nothing left to cover is removed and deleted.
    void SetCurrentShape(TShadingShape* shape);
    // The first shape of the UV space that covers (u, v).
    TShadingShape* FindShapeAt(const FixedVector2& uv, int32_t uvSpace, ShadingRequest* request);

    ShadingFlags* GetShadingFlags(ShadingFlags* flags);
    // Layered shading of the request's point; parent may be none.
    void Shade(ShadingRequest* request, TShadingDomain* parent, const ShadingFlags* flags);
    // The (u, v) of a point of the object (its own coordinates) in the domain's mapping;
    // without a mapping of its own (kinds 0 and -1) useStored gives the stored coordinates
    // and 0 leaves uv as it was.
    void GetUVAt(const FixedVector3& point, FixedVector2* uv, const ShadingFlags* flags,
                 uint8_t useStored) const;
    // The primer's colour at a fixed point, in both colours; the incoming colour without
    // a primer.
    void GetMainColors(ColorValue* inOut, ColorValue* out);

    void CopyTo(int32_t mode, TShadingDomain* target);
    TShadingDomain* Clone(int32_t mode);
    TTimeBased* Clone() override { return Clone(1); }
    // Mapping settings, the shapes-active flag and the shapes' shaders, opacities and
    // boxes; the target keeps its own shapes where they are of the source's kinds.
    void TakeSettingsFrom(TShadingDomain* source);

    void DescribeParams() override;
    void ReadTag(uint32_t tag, RStream& stream) override;
    void WriteFields(RStream& stream) override;

private:
    // One layer of the walk: the shape, and the domain whose mapping it applies first.
    struct Layer {
        TShadingShape* shape;
        TShadingDomain* domain;
        bool primer;
        bool covers;
        FixedVector2 local;
    };
    // What a layer that maps the point saves of the hit and its UV description.
    struct SavedCoordinates {
        FixedNumber u, v;
        FixedVector3 uDirection, vDirection;
        ShadingUVInfo info;
    };

    bool IsListed(const TShadingShape* shape) const;
    void InsertShapesAt(const PointerList& shapes, int32_t at);
    void CollectLayers(TShadingDomain* parent);
    // Tests the layer on the way down: whether it covers the point, and whether it hides
    // every layer below.
    static bool HidesBelow(Layer* layer, const ShadingRequest* request, uint32_t wanted);
    void ShadeLayer(const Layer& layer, ShadingRequest* request);
    void AddLayers(TShadingDomain* owner);
    void AddPrimerLayer(TShadingDomain* owner);
    void ReadListItem(uint32_t tag, RStream& stream, PointerList* list) override;
    void SetPrimerShape(TPrimerShape* primer);
    static void SaveCoordinates(const ShadingRequest& request, SavedCoordinates* saved);
    static void RestoreCoordinates(const SavedCoordinates& saved, ShadingRequest* request);

    TShapeListGroup shapes_;
    uint32_t channelMask_ = ShadingChannelsAll;
    TShadingDomainMapping mapping_;
    TShadingShape* current_ = nullptr;
    TPrimerShape* primer_ = nullptr;
    uint8_t shapesActive_ = 1;
    // Reused from point to point. At most the first shape and the primer of each of the
    // two domains map the point.
    std::vector<Layer> layers_;
    SavedCoordinates saved_[4];
};
