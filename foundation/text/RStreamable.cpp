/*
 * Reads and writes objects as nested tagged blocks, leaving the contents to virtual methods.
 * ReadFrom opens a read scope and hands each field's tag to ReadTag until the closing brace;
 * ReadList does the same for items. Writing frames WriteFields or WriteListItem between a tag with
 * its brace and the end. A handler must consume its field's whole value, or the rest is taken for
 * the next tag.
 */
#include "foundation/text/RStreamable.h"

#include "foundation/containers/PointerList.h"
#include "foundation/failure/Failure.h"
#include "foundation/text/TagReadScope.h"

using TaggedText::TokenKind;

namespace {

// The next field's tag, or false at the block's "}" (or after failure -1 at the end).
bool NextField(RStream& stream, uint32_t& tag) {
    uint32_t read = 0;
    TokenKind kind = TaggedText::ReadTagToken(stream, read);
    // A raise returns when no catch frame is installed; the false answer below then still ends the
    // caller's loop.
    if (kind == TokenKind::kEndOfData) FailIfError(kFailGeneral);
    if (kind == TokenKind::kEndOfData || kind == TokenKind::kEnd) return false;
    tag = read;
    return true;
}

}  // namespace

void RStreamable::ReadFields(RStream& stream) {
    for (uint32_t tag = 0; NextField(stream, tag);) ReadTag(tag, stream);
}

void RStreamable::ReadFrom(RStream& stream) {
    TaggedText::GetBegin(stream);
    TagReadScope scope(true);
    if (std::optional<CaughtFailure> failure = CatchFailure([&] { ReadFields(stream); })) {
        // The outer flags are restored before the failure goes on, so the enclosing reader gets
        // its own settings back.
        scope.Leave();
        RaiseFailure(failure->code, failure->message);
    }
}

void RStreamable::ReadTag(uint32_t, RStream& stream) {
    if (gTaggedTextSettings.skipUnknownTags) TaggedText::SkipValue(stream);
    gTaggedTextSettings.unknownTagSeen = true;
}

void RStreamable::ReadList(uint32_t tag, RStream& stream, PointerList* list) {
    TaggedText::GetBegin(stream);
    for (uint32_t itemTag = 0; NextField(stream, itemTag);) {
        // Items under another tag are skipped here without setting unknownTagSeen.
        if (tag == kAnyItemTag || tag == itemTag)
            ReadListItem(itemTag, stream, list);
        else
            TaggedText::SkipValue(stream);
    }
}

void RStreamable::WriteTo(RStream& stream) {
    WriteTagged(stream, GetTag());
}

void RStreamable::WriteList(uint32_t tag, RStream& stream, PointerList* list) {
    TaggedText::PutTokenAndBegin(stream, tag, false);
    // A null list is written as an empty block.
    int32_t count = list != nullptr ? list->Count() : 0;
    for (int32_t i = 1; i <= count; ++i) WriteListItem(tag, stream, list, i);
    TaggedText::PutEnd(stream);
}

void RStreamable::WriteCounted(uint32_t tag, RStream& stream, int32_t count) {
    TaggedText::PutTokenAndBegin(stream, tag, false);
    for (int32_t i = 1; i <= count; ++i) WriteListItem(tag, stream, nullptr, i);
    TaggedText::PutEnd(stream);
}

void RStreamable::WriteTagged(RStream& stream, uint32_t tag) {
    TaggedText::PutTokenAndBegin(stream, tag, false);
    WriteFields(stream);
    TaggedText::PutEnd(stream);
}

void RStreamable::ReadAfterToken(RStream& stream) {
    char token[TaggedText::kTokenBufferSize];
    // ReadFrom expects the opening brace next, so the tag before it has to be consumed first.
    FailIfError(TaggedText::ReadToken(stream, token, false));
    ReadFrom(stream);
}
