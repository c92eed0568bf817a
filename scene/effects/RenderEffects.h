#pragma once
#include <cstdint>

#include "components/TimeBased.h"
#include "foundation/text/RStreamable.h"

class TAnimParamComponent;
class TComponentInstance;
class TSceneFace;

// The post-render filters of a scene's effects, in order, as the parameter group 'PElL':
// each filter's animatable interface is the sub-group 'pst#'. The list owns its filters.
class TEffectsParamList : public TParamGroup {
public:
    static constexpr uint32_t kGroupType = 0x50456C4C;    // 'PElL'
    static constexpr uint32_t kFilterGroup = 0x70737423;  // 'pst#'

    TEffectsParamList() = default;
    ~TEffectsParamList() override;

    void DescribeParams() override;
    // A new list with copies (mode) of the filters.
    TParamGroup* CloneWithMode(int32_t mode) override;
    // Invalidates each filter whose group changed with the time.
    void UpdateChangedChildren() override;
    void DeclareChild(int32_t index, void* child) override;
    void* CloneChild(int32_t mode, void* child) override;
    void DeleteChild(void* child) override;
    // Through the slot attachment: a filter of the same component takes the values.
    void ReplaceChild(int32_t index, void* replacement) override;

    int32_t Count() const { return GetChildren().Count(); }
    // 1-based.
    TAnimParamComponent* At(int32_t index) const;
};

// The scene-wide effects a renderer applies around the objects: the ambient light, the
// atmosphere, the background, the backdrop and the post-render filters, each a component
// of its family. The effects own copies of what they are given. Animatable as the group
// 'REFF' whose groups are the five components; stored as tagged text (a 'reff' block of a
// scene, or the top level of a version 3 scene file).
//
// Version 3 has no place for the ambient and the filters: writing it drops them, and it
// keeps only backgrounds of kind 'colo' or 'bigr' and backdrops of kind 'bmap' (written
// as a background 'bmap').
class TRenderEffects : public TTimeBased, public RStreamable {
public:
    static constexpr uint32_t kGroupType = 0x52454646;  // 'REFF'
    static constexpr uint32_t kBlockTag = 0x72656666;   // 'reff'

    // The ambient is a new ('ambi', 'cobr') when the registry has it, else none.
    TRenderEffects();
    ~TRenderEffects() override;

    // With a scene the animation data exist exactly when the scene has some, and use the
    // scene's time manager.
    void SetScene(TSceneFace* scene);
    TSceneFace* GetScene() const { return scene_; }

    // Each first invalidated when its group changed with the time.
    TAnimParamComponent* GetAtmosphere();
    TAnimParamComponent* GetBackground();
    TAnimParamComponent* GetBackdrop();
    TAnimParamComponent* GetAmbient();
    // Or none; each filter whose group changed is invalidated first.
    TEffectsParamList* GetPostFilters();

    // The effects keep a copy (one of the same component takes the values); none deletes
    // it. The caller keeps what it gave.
    void SetAtmosphere(TAnimParamComponent* component);
    void SetBackground(TAnimParamComponent* component);
    void SetBackdrop(TAnimParamComponent* component);
    void SetAmbient(TAnimParamComponent* component);
    // None deletes the list; otherwise the list (made when missing) takes copies of the
    // given list's filters, in order; a filter of the same component in the same place
    // keeps its instance and takes the values.
    void SetPostFilters(TEffectsParamList* filters);

    // A new effects object (mode 1 for the animatable clone).
    TRenderEffects* Clone(int32_t mode);
    void CopyTo(int32_t mode, TRenderEffects* target);
    TTimeBased* Clone() override { return Clone(1); }

    void DescribeParams() override;
    // Opens the render-effects dialog on the page of the group: 'ATMO' 2, 'BACK' 3,
    // 'DROP' 4, 'post' 5, others 1 (the ambient).
    bool PosePropertiesDialog(intptr_t value, int32_t option) override;

    uint32_t GetTag() const override { return kBlockTag; }
    // 'ambi', 'atmo', 'back', 'drop' and 'post'; a scene reader hands the same tags of a
    // version 3 file's top level here.
    void ReadTag(uint32_t tag, RStream& stream) override;
    // In the order background, backdrop, atmosphere, then (version 4) ambient, an empty
    // slot when there is none, and filters.
    void WriteFields(RStream& stream) override;

    // The dialog page for a group.
    static int16_t PageForGroup(uint32_t group);

private:
    void SetSlot(TAnimParamComponent*& slot, int16_t group, TAnimParamComponent* component);
    TAnimParamComponent* ForRead(TAnimParamComponent* slot, int16_t group);
    TEffectsParamList& MakeFilterList();
    void ReadSlot(TAnimParamComponent*& slot, int16_t group, uint32_t family, RStream& stream);

    TAnimParamComponent* atmosphere_ = nullptr;
    TAnimParamComponent* background_ = nullptr;
    TAnimParamComponent* backdrop_ = nullptr;
    TAnimParamComponent* ambient_ = nullptr;
    TEffectsParamList* filters_ = nullptr;
    TSceneFace* scene_ = nullptr;
};
