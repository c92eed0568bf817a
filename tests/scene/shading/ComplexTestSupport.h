#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "scene/shading/ShComplex.h"
#include "tests/scene/ShadingTestSupport.h"

// Shading tests that build element trees from the family's built-ins and the test leaves.
class ComplexTest : public ShadingTest {
protected:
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
// Writes in the given format version, then the current one again.
class FormatVersion {
public:
    explicit FormatVersion(int16_t version);
    ~FormatVersion();
    FormatVersion(const FormatVersion&) = delete;
    FormatVersion& operator=(const FormatVersion&) = delete;

private:
    int16_t saved_;
};

// The element's block as WriteComponentBlock writes it: "shdr { ... }".
std::string Written(TShElement* element);
// The element of such a block.
std::unique_ptr<TShElement> Read(const std::string& text);
