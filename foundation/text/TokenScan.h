#pragma once
#include "foundation/streams/WindowReader.h"
#include "foundation/text/TaggedText.h"

// The token grammar over a WindowReader, for readers that take many tokens in one pass.
namespace token_scan {

// The next token into buffer (TaggedText::kTokenBufferSize bytes), as ReadTypedToken.
TaggedText::TokenKind ReadToken(WindowReader& in, char* buffer, bool keep);
// The same, keeping nothing.
TaggedText::TokenKind SkipToken(WindowReader& in);

}  // namespace token_scan
