/*
 * Registers the built-in shader elements, keeps two default shaders read from resources, and
 * builds simple composite shaders. RegisterShaderFamily has to come first, because the other paths
 * make their elements through the component registry. The defaults live in two file-level pointers
 * from LoadDefaultShaders until FreeDefaultShaders, and the Get functions lend them out without
 * giving up ownership. Elements under construction are held by unique_ptr until they have been
 * handed over.
 */
#include "scene/shading/ShaderFamily.h"

#include <memory>

#include "components/ComponentBlocks.h"
#include "components/ComponentRegistry.h"
#include "foundation/failure/Failure.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/resources/ResourceChain.h"
#include "foundation/resources/ResourceStream.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/text/TaggedText.h"
#include "scene/shading/ShComposite.h"
#include "scene/shading/ShExternal.h"
#include "scene/shading/ShGlobalMixer.h"
#include "scene/shading/ShMap.h"
#include "scene/shading/ShOperators.h"
#include "scene/shading/ShValueElements.h"
#include "scene/shading/ShadingHooks.h"

namespace {

constexpr uint32_t kShaderFamily = TShComplex::kShaderFamily;
constexpr int16_t kFamilyNames = 5110;
constexpr int32_t kShaderFamilyName = 8;
constexpr int16_t kCategoryNames = 9919;
constexpr int16_t kLeafNames = 9920;
constexpr int16_t kComplexNames = 9923;
constexpr int16_t kObjectShaderID = 9800;
constexpr int16_t kNewShaderID = 9801;

// Each value is also the item number of the category's name in the string list kCategoryNames, so
// the values cannot be renumbered on their own.
enum Category : int32_t { kLeafCategory = 1, kOperatorCategory = 2, kComplexCategory = 4 };

// Gives each class a plain function of the same signature, so that a table row can hold it as its
// creator.
template <typename Element>
TComponentInstance* NewBuiltIn() {
    return new Element;
}

struct BuiltIn {
    uint32_t type;
    InstanceCreator creator;
    // The name's place in the string lists is independent of the row's position: TShMovieMap
    // follows item 3 but uses item 8.
    int16_t nameList;
    int32_t nameItem;
    int32_t category;
};

// In registration order, which is the order the family's lists show.
constexpr BuiltIn kBuiltIns[] = {
    {TShComposite::kElementType, NewBuiltIn<TShComposite>, kComplexNames, 1, kComplexCategory},
    {TShGlobalMixer::kElementType, NewBuiltIn<TShGlobalMixer>, kComplexNames, 2, kComplexCategory},
    {TShValue::kElementType, NewBuiltIn<TShValue>, kLeafNames, 1, kLeafCategory},
    {TShPlainColor::kElementType, NewBuiltIn<TShPlainColor>, kLeafNames, 2, kLeafCategory},
    {TShMap::kElementType, NewBuiltIn<TShMap>, kLeafNames, 3, kLeafCategory},
    {TShMovieMap::kElementType, NewBuiltIn<TShMovieMap>, kLeafNames, 8, kLeafCategory},
    {TShMixer::kElementType, NewBuiltIn<TShMixer>, kLeafNames, 4, kOperatorCategory},
    {TShAdd::kElementType, NewBuiltIn<TShAdd>, kLeafNames, 5, kOperatorCategory},
    {TShMultiply::kElementType, NewBuiltIn<TShMultiply>, kLeafNames, 6, kOperatorCategory},
    {TShSubtract::kElementType, NewBuiltIn<TShSubtract>, kLeafNames, 7, kOperatorCategory},
};

// Both are owned here, and null means not loaded.
TShElement* gObjectShader = nullptr;
TShElement* gNewShader = nullptr;

RString255 ListItem(int16_t list, int32_t item) {
    RString255 text;
    ReadResourceString(text, list, item);
    return text;
}

// Answers null without a registry or a family; otherwise the new element belongs to the caller.
TShElement* NewFamilyDefault() {
    TComponentRegistry* registry = GetComponentRegistry();
    ComponentFamily* family = registry != nullptr ? registry->FindFamily(kShaderFamily) : nullptr;
    if (family == nullptr) return nullptr;
    TComponentInstance* instance = family->CreateDefault();
    auto* element = dynamic_cast<TShElement*>(instance);
    // After a failed cast only instance still refers to the object, so it is deleted here.
    // Deleting null does nothing.
    if (element == nullptr) delete instance;
    return element;
}

// Null when the tag names no element the registry makes.
TShElement* ReadDefaultShader(int16_t id) {
    RResourceHandle* handle = GetResource(FourCharCode("SHAD"), id);
    // A missing resource is a failure, while a type that cannot be made only gives null.
    if (handle == nullptr) RaiseFailure(kFailNullObject, 0);
    RResourceStream stream(handle);
    // The type stands ahead of the block, so it has to be read first; ReadComponentBlock goes on
    // from there in the same stream.
    uint32_t type = TaggedText::GetToken(stream);
    TComponentInstance* instance = ReadComponentBlock(stream, kShaderFamily, type);
    auto* element = dynamic_cast<TShElement*>(instance);
    if (element == nullptr) delete instance;
    return element;
}

// A new element of the type from the registry; raises -5 when it makes none of the class.
template <typename Element>
std::unique_ptr<Element> NewElement(uint32_t type) {
    TComponentRegistry* registry = GetComponentRegistry();
    TComponentInstance* instance =
        registry != nullptr ? registry->CreateInstance(kShaderFamily, type) : nullptr;
    auto* element = dynamic_cast<Element*>(instance);
    if (element == nullptr) {
        // Nothing else owns the instance yet, so it has to go before the failure is raised.
        delete instance;
        RaiseFailure(kFailNullObject, 0);
    }
    return std::unique_ptr<Element>(element);
}

// The new element becomes the channel's child; answers it.
template <typename Element>
Element* PutNewChild(TShComposite& shader, int32_t channel) {
    // The unique_ptr holds the element until SetChild has returned, so an exception on the way
    // frees it. After that it is released, and the answered pointer is for setting the child up,
    // not for deleting.
    std::unique_ptr<Element> element = NewElement<Element>(Element::kElementType);
    TShElement* child = element.get();
    shader.SetChild(channel, child, true);
    return element.release();
}

}  // namespace

void RegisterShaderFamily(TComponentRegistry& registry) {
    GetShadingHooks().registerElementEditorViews();
    // The temporary string from ListItem lives until the end of the statement, so its buffer stays
    // valid for the whole call.
    registry.RegisterFamily(ListItem(kFamilyNames, kShaderFamilyName).GetBuffer(), kShaderFamily,
                            NewShExternalTable, NewShExternal, TShPlainColor::kElementType,
                            nullptr);
    for (const BuiltIn& builtIn : kBuiltIns)
        registry.RegisterBuiltInComponent(
            kShaderFamily, ListItem(builtIn.nameList, builtIn.nameItem).GetBuffer(), builtIn.type,
            builtIn.creator, ListItem(kCategoryNames, builtIn.category).GetBuffer(), nullptr, 0);
    GetShadingHooks().newDefaultElement = NewFamilyDefault;
    // The function is installed and not its present answer, so the hook gives null until
    // LoadDefaultShaders has run and the loaded shader afterwards.
    GetShadingHooks().defaultObjectShader = GetDefaultObjectShader;
}

// Each shader is read only while its pointer is null, so repeated calls keep the loaded ones and
// try again for one that came out null. The answer is the new shader, not the object shader, and
// may be null.
TShElement* LoadDefaultShaders() {
    if (gObjectShader == nullptr) gObjectShader = ReadDefaultShader(kObjectShaderID);
    if (gNewShader == nullptr) gNewShader = ReadDefaultShader(kNewShaderID);
    return gNewShader;
}

// The shader stays owned here, so the pointer must not be used after FreeDefaultShaders.
TShElement* GetDefaultObjectShader() {
    return gObjectShader;
}

TShElement* GetDefaultNewShader() {
    return gNewShader;
}

void FreeDefaultShaders() {
    delete gObjectShader;
    // Cleared so that a second call deletes nothing and LoadDefaultShaders can read the shader
    // again.
    gObjectShader = nullptr;
    delete gNewShader;
    gNewShader = nullptr;
}

// Each value parameter carries the number of its channel. The caller owns the composite that is
// returned.
TShComposite* BuildSimpleShader(const ColorValue& color, FixedNumber value6, FixedNumber value5,
                                FixedNumber value2, FixedNumber value3, TShComposite* start) {
    // Frees the half-built shader if making one of the children below raises a failure.
    std::unique_ptr<TShComposite> shader;
    if (start == nullptr) {
        shader = NewElement<TShComposite>(TShComposite::kElementType);
    } else {
        // The copy is made through start's own record: a composite too.
        shader.reset(static_cast<TShComposite*>(start->CloneWithMode(0)));
    }
    // Children are put into the copy and not into start. Channels other than 1, 2, 3, 5 and 6 keep
    // what the copy brought along.
    PutNewChild<TShPlainColor>(*shader, 1)->SetColorValue(color);
    const struct {
        int32_t channel;
        FixedNumber value;
    } values[] = {{6, value6}, {5, value5}, {2, value2}, {3, value3}};
    // A new TShValue already holds 0, so for an entry of 0 SetNumber returns early and marks
    // nothing as modified.
    for (const auto& entry : values)
        PutNewChild<TShValue>(*shader, entry.channel)->SetNumber(entry.value);
    return shader.release();
}
