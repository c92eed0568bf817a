/*
 * Builds leaf elements for the shading tests and turns an element into block text and back. The
 * builders answer raw pointers, which the caller must give to a parent or a smart pointer. Written
 * and Read both go through a memory stream, and a FormatVersion in scope sets the global version
 * that the text is written in.
 */
#include "tests/scene/shading/ComplexTestSupport.h"

#include "components/ComponentBlocks.h"
#include "components/ComponentRegistry.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"

TestConstantElement* ComplexTest::NewConstant(const ColorValue& color) {
    auto* element = static_cast<TestConstantElement*>(NewElement(kConstantElementType));
    element->color = color;
    return element;
}

TestConstantElement* ComplexTest::NewValue(FixedNumber value) {
    ColorValue grey;
    // Only three components are set; the model and the fourth keep ColorValue's defaults.
    grey.c1 = grey.c2 = grey.c3 = value;
    return NewConstant(grey);
}

TestVaryingElement* ComplexTest::NewVarying(FixedNumber offset) {
    auto* element = static_cast<TestVaryingElement*>(NewElement(kVaryingElementType));
    element->offset = offset;
    return element;
}

TShElement* ComplexTest::Put(TShComplex& parent, int32_t i, TShElement* element) {
    // With keep true the slot holds this very pointer, so the answer stays usable for later
    // checks.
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

FormatVersion::FormatVersion(int16_t version) : saved_(gTaggedTextVersion) {
    gTaggedTextVersion = version;
}

FormatVersion::~FormatVersion() {
    gTaggedTextVersion = saved_;
}

std::string Written(TShElement* element) {
    RMemoryStream stream;
    WriteComponentBlock(element, stream);
    // The position after writing is the length of the text, so it must be taken before the rewind.
    std::string text(static_cast<size_t>(stream.GetPosition()), '\0');
    stream.SetPosition(0, RStream::kFromStart);
    stream.Read(text.data(), static_cast<int32_t>(text.size()));
    return text;
}

std::unique_ptr<TShElement> Read(const std::string& text) {
    // Raw image data may hold NUL bytes: the stream takes the text's length.
    RMemoryStream stream(const_cast<char*>(text.data()), static_cast<int32_t>(text.size()),
                         RStream::kReadable);
    return std::unique_ptr<TShElement>(dynamic_cast<TShElement*>(ReadComponentBlock(stream, 0, 0)));
}
