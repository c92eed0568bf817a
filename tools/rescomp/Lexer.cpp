/*
 * Turns source text into tokens in one forward pass: Run skips blanks and comments, notes the
 * position, and lets ReadToken pick a reader by the first character. The readers share one cursor,
 * position_ together with where_, and move it only through Advance, so error locations stay in
 * step with the bytes read. Literals are decoded on the way: texts and character constants to
 * Windows-1252 bytes, hex data to raw bytes, numbers to a non-negative 64-bit value. The first
 * error ends the scan, so a caller gets the whole token list or none.
 */
#include "tools/rescomp/Lexer.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "tools/rescomp/Charset.h"

namespace rescomp {

namespace {

// The cast is needed where char is signed: bytes of UTF-8 characters would be negative there, and
// isalpha is undefined for negative values other than EOF.
bool IsIdentifierStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentifierPart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The -1 for other characters lets callers use one call both as the test and as the value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// source_ is only a view, so the caller's buffer must stay alive while Run works; the tokens own
// their text and may outlive it.
class Lexer {
public:
    Lexer(const std::string& file, std::string_view source) : source_(source) {
        where_.file = file;
        where_.line = 1;
        where_.column = 1;
    }

    std::vector<Token> Run() {
        std::vector<Token> tokens;
        for (;;) {
            SkipSpaceAndComments();
            Token token;
            token.where = where_;
            // The closing token keeps its default kind, End, and carries the position just past
            // the last character, where errors about missing input then point.
            if (AtEnd()) {
                tokens.push_back(token);
                return tokens;
            }
            ReadToken(token);
            tokens.push_back(std::move(token));
        }
    }

private:
    bool AtEnd() const { return position_ >= source_.size(); }
    // Past the end this gives '\0', which a real NUL byte in the source also gives, so loops that
    // must stop at the end ask AtEnd as well.
    char Peek(size_t ahead = 0) const {
        return position_ + ahead < source_.size() ? source_[position_ + ahead] : '\0';
    }

    // Columns count characters, not bytes: continuation bytes of UTF-8 do not advance them.
    void Advance() {
        // There is no bounds check here: callers must know that a byte is left.
        const char c = source_[position_++];
        if (c == '\n') {
            ++where_.line;
            where_.column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++where_.column;
        }
    }

    void SkipSpaceAndComments() {
        while (!AtEnd()) {
            if (std::isspace(static_cast<unsigned char>(Peek()))) {
                Advance();
            } else if (Peek() == '/' && Peek(1) == '/') {
                while (!AtEnd() && Peek() != '\n') Advance();
            } else if (Peek() == '/' && Peek(1) == '*') {
                const SourceLocation start = where_;
                Advance(), Advance();
                while (!(Peek() == '*' && Peek(1) == '/')) {
                    // At the end Peek gives '\0', which keeps the loop condition true, so this
                    // test is what stops the loop. The error points at the opening, not at the end
                    // of the file.
                    if (AtEnd()) Fail(start, "comment is not closed with */");
                    Advance();
                }
                Advance(), Advance();
            } else {
                return;
            }
        }
    }

    // Each reader must consume at least one character or fail, or Run would not move on. A '$'
    // without a quote after it falls through to ReadPunct, which rejects it.
    void ReadToken(Token& token) {
        const char c = Peek();
        if (IsIdentifierStart(c)) return ReadIdentifier(token);
        if (std::isdigit(static_cast<unsigned char>(c))) return ReadNumber(token);
        if (c == '"') return ReadQuoted(token, '"', TokenKind::Text);
        if (c == '\'') return ReadQuoted(token, '\'', TokenKind::Chars);
        if (c == '$' && Peek(1) == '"') return ReadHex(token);
        ReadPunct(token);
    }

    void ReadIdentifier(Token& token) {
        token.kind = TokenKind::Identifier;
        while (!AtEnd() && IsIdentifierPart(Peek())) {
            token.text += Peek();
            Advance();
        }
    }

    void ReadNumber(Token& token) {
        token.kind = TokenKind::Integer;
        int base = 10;
        if (Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
            base = 16;
            Advance(), Advance();
            if (HexDigit(Peek()) < 0) Fail(where_, "hexadecimal number needs digits after 0x");
        }
        uint64_t value = 0;
        // Comparing with base lets one loop serve both notations: in "12a" the 'a' has the value
        // 10, ends the decimal number, and is then rejected below as a stray character.
        while (!AtEnd() && HexDigit(Peek()) >= 0 && HexDigit(Peek()) < base) {
            const auto digit = static_cast<uint64_t>(HexDigit(Peek()));
            // Tested before multiplying, so value never wraps. With base 10 and value
            // 922337203685477580, a digit 7 still fits and gives INT64_MAX, while an 8 fails.
            if (value > (static_cast<uint64_t>(INT64_MAX) - digit) / base)
                Fail(token.where, "number is too large");
            value = value * base + digit;
            token.text += Peek();
            Advance();
        }
        // A digit must follow the point. The token's text then holds the whole literal, while its
        // number keeps just the integer part.
        if (base == 10 && Peek() == '.' && std::isdigit(static_cast<unsigned char>(Peek(1)))) {
            token.kind = TokenKind::Decimal;
            token.text += '.';
            Advance();
            while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Peek()))) {
                token.text += Peek();
                Advance();
            }
        }
        if (IsIdentifierPart(Peek())) Fail(where_, "unexpected character after number");
        token.number = static_cast<int64_t>(value);
    }

    void ReadQuoted(Token& token, char quote, TokenKind kind) {
        token.kind = kind;
        Advance();
        for (;;) {
            // A literal may not run over a line end, so a forgotten quote is reported at its own
            // opening.
            if (AtEnd() || Peek() == '\n')
                Fail(token.where, quote == '"' ? "text is not closed with \""
                                               : "character constant is not closed with '");
            if (Peek() == quote) break;
            if (Peek() == '\\') {
                // The escape is consumed whole, so an escaped quote never reaches the closing test
                // above.
                token.text += ReadEscape();
            } else {
                token.text += ReadCharacter();
            }
        }
        Advance();
        if (kind == TokenKind::Chars) {
            // The size counts bytes after conversion, so a character of several UTF-8 bytes takes
            // one of the four places.
            if (token.text.empty() || token.text.size() > 4)
                Fail(token.where, "a character constant holds 1 to 4 characters");
            // The first character ends up in the highest byte: 'AB' gives 0x41 << 8 | 0x42 =
            // 0x4142. The cast keeps bytes from 0x80 up from being sign-extended over the earlier
            // ones.
            for (const char c : token.text)
                token.number = (token.number << 8) | static_cast<unsigned char>(c);
        }
    }

    char ReadEscape() {
        const SourceLocation start = where_;
        Advance();
        const char c = Peek();
        if (AtEnd() || c == '\n') Fail(start, "escape sequence is cut off");
        Advance();
        switch (c) {
            case 'n':
                return '\n';
            case 'r':
                return '\r';
            case 't':
                return '\t';
            case '0':
                return '\0';
            case '\\':
            case '"':
            case '\'':
                return c;
            case 'x': {
                // Both digits are checked before either is consumed. The resulting byte goes into
                // the text as it is, without the Windows-1252 conversion that plain characters
                // get.
                const int high = HexDigit(Peek());
                const int low = HexDigit(Peek(1));
                if (high < 0 || low < 0) Fail(start, "\\x needs two hexadecimal digits");
                Advance(), Advance();
                return static_cast<char>(high * 16 + low);
            }
            default:
                Fail(start, std::string("unknown escape sequence \\") + c);
        }
    }

    char ReadCharacter() {
        const SourceLocation start = where_;
        char32_t character = 0;
        const int length = DecodeUtf8(source_.substr(position_), character);
        if (length == 0) Fail(start, "text is not valid UTF-8");
        const auto byte = ToWindows1252(character);
        if (!byte) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
            Fail(start, std::string("character ") + code + " has no Windows-1252 form");
        }
        // Advancing over all bytes of the character moves the column by one, since Advance does
        // not count continuation bytes.
        for (int i = 0; i < length; ++i) Advance();
        return static_cast<char>(*byte);
    }

    void ReadHex(Token& token) {
        token.kind = TokenKind::Hex;
        Advance(), Advance();
        // Holds the high digit of a byte until its low digit arrives, or -1 between bytes. Blanks
        // and line breaks leave it alone, so $"4A 6F" and $"4 A6F" give the same two bytes.
        int pending = -1;
        while (Peek() != '"') {
            if (AtEnd()) Fail(token.where, "hex data is not closed with \"");
            const char c = Peek();
            if (std::isspace(static_cast<unsigned char>(c))) {
                Advance();
                continue;
            }
            const int digit = HexDigit(c);
            if (digit < 0) Fail(where_, std::string("'") + c + "' is not a hexadecimal digit");
            if (pending < 0) {
                pending = digit;
            } else {
                token.text += static_cast<char>(pending * 16 + digit);
                pending = -1;
            }
            Advance();
        }
        if (pending >= 0) Fail(token.where, "hex data has an odd number of digits");
        Advance();
    }

    void ReadPunct(Token& token) {
        token.kind = TokenKind::Punct;
        const char c = Peek();
        // The doubled form is tried first. A single '<' or '>' is missing from the list below and
        // is therefore an error.
        if ((c == '<' || c == '>') && Peek(1) == c) {
            token.text = std::string(2, c);
            Advance(), Advance();
            return;
        }
        if (std::string_view("{}()[];,=:+-*/%|&^~").find(c) == std::string_view::npos) {
            if (static_cast<unsigned char>(c) >= 0x80)
                Fail(where_, "characters outside ASCII belong in texts and comments only");
            Fail(where_, std::string("unexpected character '") + c + "'");
        }
        token.text = std::string(1, c);
        Advance();
    }

    std::string_view source_;
    size_t position_ = 0;
    SourceLocation where_;
};

}  // namespace

std::vector<Token> Tokenize(const std::string& file, std::string_view source) {
    return Lexer(file, source).Run();
}

}  // namespace rescomp
