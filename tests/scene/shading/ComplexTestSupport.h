#pragma once
#include <cstdint>
#include <memory>

#include "scene/shading/ShComplex.h"
#include "tests/scene/ShadingTestSupport.h"

// The test shader family with the complex elements registered beside the test leaves.
class ComplexTest : public ShadingTest {
protected:
    void StartComplex(bool withModule);

    template <typename Element>
    std::unique_ptr<Element> Make(uint32_t type) {
        return std::unique_ptr<Element>(dynamic_cast<Element*>(NewElement(type)));
    }
    // Owned by the caller.
    TestConstantElement* NewConstant(const ColorValue& color);
    // A constant grey of the value: its value is exactly the value, its colour the grey.
    TestConstantElement* NewValue(FixedNumber value);
    TestVaryingElement* NewVarying(FixedNumber offset);
    // Hands the element to slot i as it is; answers it.
    static TShElement* Put(TShComplex& parent, int32_t i, TShElement* element);
};

ColorValue Rgb(double r, double g, double b);
