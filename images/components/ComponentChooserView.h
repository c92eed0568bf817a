#pragma once
#include <cstdint>
#include <vector>

#include "foundation/utilities/ValueRecords.h"
#include "framework/views/RView.h"

class PointerList;
class RPopupView;
class RString;
class TComponentInstance;
class TComponentRecord;

// Picks the component of a family: a pop-up menu of the family's components ('MENU') and,
// inside the 'COVW' area, the chosen component's own parameter view, built from its view
// template. The owner hands in its current instance (SetFamily) and takes the one the user
// ended up with (GetComponent). The chooser never owns what the owner handed in, but when
// the user picks another component in the menu, the instance it replaces is deleted: the
// owner must take its instance from GetComponent and not keep its own copy.
//
// The instance lives in a slot: the chooser's own, or an element of an owner's list
// (the list chooser points it at the selected row).
class TComponentChooserView : public RView {
public:
    static constexpr uint32_t kEmptyChoice = FourCharCode("@%^&");
    static constexpr uint32_t kMenuIdentifier = FourCharCode("MENU");
    static constexpr uint32_t kNameIdentifier = FourCharCode("NAME");
    static constexpr uint32_t kAreaIdentifier = FourCharCode("COVW");
    static constexpr int16_t kNoneTextList = 2660;
    static constexpr int16_t kNoView = -1;

    void FinishCreate(RDocument* document) override;
    // A pick in the pop-up that differs from the current component replaces it (the old
    // instance is deleted); the event then goes on.
    void* DoEvent(int32_t number, RObject* source, void* data) override;

    // Fills the menu when it is empty (the empty choice first when offered, then the
    // family's named records by name) and shows the instance; without one, the empty
    // choice when offered, else a new instance of the menu's first component. Raises -5
    // without the pop-up, the area or, when one is needed, a component.
    virtual void SetFamily(uint32_t family, TComponentInstance* instance, bool offerEmpty);
    // Nothing when the identifier is the current one and no instance is given. With the
    // menu updated, -50 when the identifier is not in it.
    virtual void SelectComponentByID(uint32_t identifier, TComponentInstance* instance,
                                     bool deleteOld, bool updateMenu);
    // The instance in the slot (null for the empty choice) into out; answers whether a
    // component was picked since SetFamily.
    virtual bool GetComponent(TComponentInstance** out);
    // The family's new instance, as the family wraps it; null when there is none.
    virtual TComponentInstance* CreateComponent(uint32_t family, uint32_t identifier);
    virtual void AppendMenuItem(TComponentRecord* record);
    // Replaces the hosted view by the template's, showing the slot's instance in it;
    // kNoView shows none. Raises -5 without the area.
    virtual void ShowComponentView(int16_t viewID);
    // Puts the given instance, or a new one (-5 when none can be made), into the slot and
    // shows it; the empty choice empties the slot. The old instance is deleted when asked.
    virtual void SetComponentByID(uint32_t identifier, TComponentInstance* instance, bool deleteOld,
                                  bool show);
    virtual void GetNoneText(RString& text);
    virtual int16_t GetNoneViewID() { return kNoView; }

    uint32_t GetCurrentComponent() const { return current_; }
    uint32_t GetFamily() const { return family_; }
    RPopupView* GetMenu() const { return menu_; }
    RView* GetHostedView() const { return hosted_; }
    TComponentInstance* GetInstance() const;

protected:
    // The slot: element index of the list, or the chooser's own slot without a list.
    void UseListSlot(PointerList* list, int32_t index);
    void UseOwnSlot();
    void PutInstance(TComponentInstance* instance);
    // The identifier of a menu item, and the item of an identifier (0 when absent).
    uint32_t IdentifierAt(int16_t item) const;
    int16_t ItemOf(uint32_t identifier) const;
    // The first item that is a component; 0 when none.
    uint32_t FirstComponentInMenu() const;

private:
    void FillMenu();
    // The view template of the instance's parameters; kNoView without one.
    static int16_t ViewOf(TComponentInstance* instance);

    uint32_t family_ = 0;
    RPopupView* menu_ = nullptr;
    RView* hosted_ = nullptr;
    uint32_t current_ = kWildcardCode;
    bool changed_ = false;
    bool offersEmpty_ = false;
    PointerList* slotList_ = nullptr;
    int32_t slotIndex_ = 0;
    TComponentInstance* ownSlot_ = nullptr;
    // The identifier of each menu item, in item order.
    std::vector<uint32_t> menuIdentifiers_;
};

inline constexpr int16_t kFailNotInMenu = -50;
