#pragma once
// Splits a UTF-8 source into tokens. Texts, character constants and hex bytes are turned into
// the bytes they stand for here, so that a character outside the 8-bit set is reported at
// its own line and column.

#include <string>
#include <string_view>
#include <vector>

#include "tools/rescomp/Syntax.h"

namespace rescomp {

enum class TokenKind { End, Identifier, Integer, Decimal, Chars, Text, Hex, Punct };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // identifier, punctuation, decimal literal, or the bytes of a literal
    int64_t number = 0;
    SourceLocation where;
};

// Tokens of a whole source, ending with one End token; raises CompileError on bad input.
std::vector<Token> Tokenize(const std::string& file, std::string_view source);

}  // namespace rescomp
