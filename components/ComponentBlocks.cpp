/*
 * Writes component instances as tagged text and makes them again from it. A single block carries
 * its family code, while a list element carries only its component identifier, so a list's reader
 * must be told the family. Reading goes from identifier to registry to parameter block, and an
 * instance whose block fails to read is deleted before the failure is passed on.
 */
#include "components/ComponentBlocks.h"

#include "components/ComponentRegistry.h"
#include "components/ParamComponentInstance.h"
#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/text/TaggedText.h"

namespace {

constexpr uint32_t kVoidTag = FourCharCode("void");

TComponentInstance* CreateInstance(uint32_t family, uint32_t component) {
    TComponentRegistry* registry = GetComponentRegistry();
    return registry != nullptr ? registry->CreateInstance(family, component) : nullptr;
}

// Reads the instance's block, or skips it when there is no block to read it into.
void ReadBlockOf(TComponentInstance* instance, RStream& stream) {
    auto* parameterised = dynamic_cast<TParamComponentInstance*>(instance);
    // Stepping over the value leaves the stream at the next token, so that reading can go on
    // behind it.
    if (parameterised == nullptr) return TaggedText::SkipValue(stream);
    // The identifier has been consumed by now: WriteTo puts it in front of the block, and the
    // readers take it off to know what to create.
    parameterised->GetBlock().ReadFrom(stream);
}

// Deletes the instance when the body fails, and raises the failure on; false then.
template <typename Body>
bool OwningOnFailure(TComponentInstance* instance, Body&& body) {
    std::optional<CaughtFailure> failure = CatchFailure(body);
    if (!failure) return true;
    // Deleted before the failure is raised again, since nothing after RaiseFailure can be relied
    // on to run.
    delete instance;
    RaiseFailure(failure->code, failure->message);
    return false;
}

void WriteElement(RStream& stream, TComponentInstance* instance) {
    auto* parameterised = dynamic_cast<TParamComponentInstance*>(instance);
    // The cast is null for an empty slot and for an instance without a parameter block alike, so
    // both read back as an empty slot.
    if (parameterised == nullptr) {
        TaggedText::PutTokenAndBegin(stream, kVoidTag, false);
        TaggedText::PutEnd(stream);
        return;
    }
    parameterised->GetBlock().WriteTo(stream);
}

// Positions count from 1: with three elements, from = 2 pops two and keeps the first, and from = 1
// empties the list. Empty slots are null, which delete accepts.
void DeleteElements(PointerList& list, int32_t from) {
    while (list.Count() >= from) delete static_cast<TComponentInstance*>(list.PopLast());
}

}  // namespace

void WriteComponentBlock(TComponentInstance* instance, RStream& stream) {
    auto* parameterised = dynamic_cast<TParamComponentInstance*>(instance);
    if (parameterised == nullptr) return TaggedText::PutTokenLong(stream, kVoidTag, 0);
    TComponentRecord* record = parameterised->GetRecord();
    // An instance without a record gets the 'void' tag around its block, which ReadComponentBlock,
    // when it reads the family itself, skips whole and answers with null.
    TaggedText::PutTokenAndBegin(stream, record != nullptr ? record->GetFamilyCode() : kVoidTag,
                                 false);
    parameterised->GetBlock().WriteTo(stream);
    TaggedText::PutEnd(stream);
}

TComponentInstance* ReadComponentBlock(RStream& stream, uint32_t family, uint32_t component) {
    if (family == 0) {
        family = TaggedText::GetToken(stream);
        if (family == kVoidTag) {
            TaggedText::SkipValue(stream);
            return nullptr;
        }
    }
    // Remembered now because component is overwritten below, and the closing brace may be read
    // only if the opening one was read here.
    bool readIdentifier = component == 0;
    if (readIdentifier) {
        TaggedText::GetBegin(stream);
        component = TaggedText::GetToken(stream);
    }
    TComponentInstance* instance = CreateInstance(family, component);
    bool read = OwningOnFailure(instance, [&] {
        if (instance == nullptr)
            TaggedText::SkipValue(stream);
        else
            ReadBlockOf(instance, stream);
        // Inside the guarded body, so a missing closing brace also deletes the instance.
        if (readIdentifier) TaggedText::GetEnd(stream);
    });
    return read ? instance : nullptr;
}

void WriteComponentList(RStream& stream, uint32_t tag, const PointerList& list) {
    TaggedText::PutTokenAndBegin(stream, tag, false);
    for (int32_t i = 1; i <= list.Count(); ++i)
        WriteElement(stream, static_cast<TComponentInstance*>(list.At(i)));
    TaggedText::PutEnd(stream);
}

void WriteComponent(RStream& stream, uint32_t tag, TComponentInstance* instance) {
    // A list of one, so that ReadComponentList can read the result; a null instance becomes a
    // 'void' element.
    PointerList list;
    list.Append(instance);
    WriteComponentList(stream, tag, list);
}

void ReadComponentInstances(RStream& stream, uint32_t family, PointerList& list) {
    TaggedText::GetBegin(stream);
    char token[TaggedText::kTokenBufferSize];
    for (;;) {
        TaggedText::TokenKind kind = TaggedText::ReadTypedToken(stream, token, false);
        if (kind == TaggedText::TokenKind::kEnd) return;
        // The data ended before the closing brace. Elements already appended stay in the list for
        // the caller to delete.
        if (kind == TaggedText::TokenKind::kEndOfData) return RaiseFailure(kFailGeneral, 0);
        uint32_t component = TaggedText::TokenToTag(token);
        if (component == kVoidTag) {
            TaggedText::SkipValue(stream);
            list.Append(nullptr);
            continue;
        }
        TComponentInstance* instance = CreateInstance(family, component);
        // Unlike 'void', a component that cannot be made leaves no slot, so later elements move
        // up: A, unknown, B is read as A, B.
        if (instance == nullptr) {
            TaggedText::SkipValue(stream);
            continue;
        }
        bool read = OwningOnFailure(instance, [&] {
            ReadBlockOf(instance, stream);
            if (auto* parameterised = dynamic_cast<TParamComponentInstance*>(instance))
                parameterised->Invalidate();
        });
        if (!read) return;
        TComponentRegistry* registry = GetComponentRegistry();
        // Wrapped last, so that the block is read into the instance itself and not into what the
        // wrapper answers. The registry exists here, as the instance came from it.
        list.Append(registry->MakeWrapper(family, instance));
    }
}

TComponentInstance* ReadComponentList(RStream& stream, uint32_t family) {
    PointerList list;
    if (std::optional<CaughtFailure> failure =
            CatchFailure([&] { ReadComponentInstances(stream, family, list); })) {
        // The list is local, so its instances would be lost if they were not deleted before the
        // failure goes on.
        DeleteElements(list, 1);
        RaiseFailure(failure->code, failure->message);
        return nullptr;
    }
    DeleteElements(list, 2);
    return static_cast<TComponentInstance*>(list.First());
}
