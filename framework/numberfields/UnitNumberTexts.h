#pragma once
#include <cstdint>

#include "framework/numberfields/TFixedNumberText.h"

class RPopupView;

// A fixed-point field in a measuring unit: it shows its value divided by the unit's
// size, steps by one displayed unit, and leaves room at its right for the unit pop-up.
// Every instance is in a process-wide list, so that a change of the program's unit
// reaches them all (UpdateAllUnitNumberTexts).
class RUnitNumberTextBase : public TFixedNumberText {
public:
    RUnitNumberTextBase();
    ~RUnitNumberTextBase() override;

    void GetExtent(LongRect* extent) override;
    void GetControlRect(LongRect* rect) override;
    void ReadFields(RObjectStream& stream) override;
    void* DoEvent(int32_t number, RObject* source, void* data) override;
    void Step(bool up) override;
    int32_t GetStep(bool up) override;

    // The size of the unit item (1-based) in internal units.
    virtual double GetUnitFactor(int16_t item);
    virtual int16_t GetDefaultUnit() = 0;
    virtual int16_t GetUnitMenuID() = 0;
    virtual uint32_t GetUnitResourceType() = 0;
    virtual int16_t GetPopupWidth() = 0;
    // The program's unit changed: the field takes it.
    virtual void UnitsChanged();

    // The unit item shown; the value stays, its text follows the unit, and so does the
    // pop-up.
    void SetUnit(int16_t item);
    int16_t GetUnit() const { return unit_; }
    RPopupView* GetUnitPopup() const { return popup_; }

    // Sent by the unit pop-up when the user picks another unit.
    static constexpr int32_t kUnitChangedEvent = 1602;

private:
    void AddUnitPopup();

    int16_t unit_ = 1;
    RPopupView* popup_ = nullptr;
};

// Runs UnitsChanged on every unit field there is.
void UpdateAllUnitNumberTexts();

// The process-wide 2D unit (an item of 'CMNU' 1800, sizes in 'MEAS'), 1 at start-up.
int16_t GetCurrentUnit();
void SetCurrentUnit(int16_t unit);

// A field in the program's 2D unit.
class TUnitNumberText : public RUnitNumberTextBase {
public:
    int16_t GetDefaultUnit() override { return GetCurrentUnit(); }
    int16_t GetUnitMenuID() override { return 1800; }
    uint32_t GetUnitResourceType() override { return 0x4D454153; }  // 'MEAS'
    int16_t GetPopupWidth() override { return 60; }
};

// A field in the program's 3D unit, whose sizes are single floats in 'ME3D'; a unit
// without one counts 1.0. Its arrows step by a quarter.
class T3DUnitNumberText : public RUnitNumberTextBase {
public:
    double GetUnitFactor(int16_t item) override;
    int16_t GetDefaultUnit() override;
    int16_t GetUnitMenuID() override { return 1801; }
    uint32_t GetUnitResourceType() override { return 0x4D453344; }  // 'ME3D'
    int16_t GetPopupWidth() override { return 50; }
    int32_t GetIncrement() override { return 0x4000; }
};
