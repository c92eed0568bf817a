#include "tests/scene/shading/ComplexTestSupport.h"

#include "components/ComponentRegistry.h"
#include "scene/shading/ShComposite.h"
#include "scene/shading/ShGlobalMixer.h"
#include "scene/shading/ShOperators.h"

namespace {

template <typename Element>
TComponentInstance* NewComplex() {
    return new Element;
}

}  // namespace

void ComplexTest::StartComplex(bool withModule) {
    StartShading(withModule);
    struct Entry {
        const char* name;
        uint32_t type;
        InstanceCreator creator;
    } entries[] = {
        {"Composite", TShComposite::kElementType, NewComplex<TShComposite>},
        {"Global Mixer", TShGlobalMixer::kElementType, NewComplex<TShGlobalMixer>},
        {"Mixer", TShMixer::kElementType, NewComplex<TShMixer>},
        {"Add", TShAdd::kElementType, NewComplex<TShAdd>},
        {"Multiply", TShMultiply::kElementType, NewComplex<TShMultiply>},
        {"Subtract", TShSubtract::kElementType, NewComplex<TShSubtract>},
    };
    for (const Entry& entry : entries)
        registry_->RegisterBuiltInComponent(kShaderFamily, entry.name, entry.type, entry.creator,
                                            "", nullptr, 0);
}

TestConstantElement* ComplexTest::NewConstant(const ColorValue& color) {
    auto* element = static_cast<TestConstantElement*>(NewElement(kConstantElementType));
    element->color = color;
    return element;
}

TestConstantElement* ComplexTest::NewValue(FixedNumber value) {
    ColorValue grey;
    grey.c1 = grey.c2 = grey.c3 = value;
    return NewConstant(grey);
}

TestVaryingElement* ComplexTest::NewVarying(FixedNumber offset) {
    auto* element = static_cast<TestVaryingElement*>(NewElement(kVaryingElementType));
    element->offset = offset;
    return element;
}

TShElement* ComplexTest::Put(TShComplex& parent, int32_t i, TShElement* element) {
    parent.SetChild(i, element, true);
    return element;
}

ColorValue Rgb(double r, double g, double b) {
    ColorValue color;
    color.c1 = Fixed(r);
    color.c2 = Fixed(g);
    color.c3 = Fixed(b);
    return color;
}
