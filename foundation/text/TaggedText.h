#pragma once
#include <cstdint>

#include "foundation/strings/FixedStrings.h"
#include "foundation/utilities/ValueRecords.h"

class RStream;
class RStreamLocator;
class RMemoryStream;

// The tagged text format: a file is a sequence of fields, each a four-character tag
// followed by its value; a value is one token (a number, a list of numbers, a quoted
// string, a binary block) or a block: "{", more fields, "}". Readers dispatch on the tag
// and skip what they do not know.
//
// Failures: -1 where a token is needed and the data ended (through FailIfError), -36 when
// the text is not as expected, -39 when the data ends inside a binary block or hex data,
// 17001 from the stream's number reader, -7 for a string too long for its target. When no
// catch frame is installed a raise returns; the readers then stop at once, storing
// nothing further.

// Process-wide state of the reader and writer, reset before every file.
struct TaggedTextSettings {
    int32_t indentLevel = 0;       // blanks at the start of each written line
    bool plainCharacters = false;  // set: strings are not translated to or from the file set
    bool skipUnknownTags = false;  // kept by TagReadScope
    bool unknownTagSeen = false;   // kept by TagReadScope
};
extern TaggedTextSettings gTaggedTextSettings;

// The writer's file version (4 for current files; it stays 4 once set) and the flag set
// while shader library files are written; objects choose their stored form by them.
extern int16_t gTaggedTextVersion;
extern uint8_t gTaggedTextRawBlocks;

namespace TaggedText {

constexpr int32_t kTokenBufferSize = 256;  // the most bytes a token keeps, and its NUL
constexpr int32_t kHexBytesPerLine = 64;
constexpr uint32_t kMoreTag = FourCharCode("MORE");

// What a token was read from; the text of a quoted "{" is not a brace.
enum class TokenKind : uint8_t { kEndOfData, kWord, kString, kBegin, kEnd, kBinary, kComment };

void ResetSettings(bool plain);

// -36 and -39; they return only when no catch frame is installed.
void FailSyntax();
void FailEnd();

// The next token into buffer (kTokenBufferSize bytes): 0, or -1 at the end of the data.
// With keep, strings keep their quotes and escapes, and a comment is a token of its own,
// kept with the line end that closed it.
int16_t ReadToken(RStream& stream, char* buffer, bool keep);
TokenKind ReadTypedToken(RStream& stream, char* buffer, bool keep);
// The next token without its text: tag answers TokenToTag of the text.
TokenKind ReadTagToken(RStream& stream, uint32_t& tag);
bool IsBeginToken(const char* token);
bool IsEndToken(const char* token);
uint32_t TokenToTag(const char* token);

void GetBegin(RStream& stream);
void GetEnd(RStream& stream);
uint32_t GetToken(RStream& stream);
int32_t GetLong(RStream& stream);
bool GetBoolean(RStream& stream);
void GetShortList(RStream& stream, int32_t n, int16_t* values);
void GetLongList(RStream& stream, int32_t n, int32_t* values);
RString255 GetString(RStream& stream);
void GetStringInto(RStream& stream, RString& string);
// The next token's text up to its first NUL, as GetString reads it, into text
// (kTokenBufferSize bytes, NUL-terminated); answers its length. Without a translation
// of the file's characters the text is not copied again.
int32_t GetText(RStream& stream, char* text);
RString255 GetName(RStream& stream);
void SkipValue(RStream& stream);

void GetHexBytes(RStream& stream, int32_t length, uint8_t* bytes);
// The block's 8-digit length (FFFFFFFF is -1); the data bytes follow.
void GetBinaryHeader(RStream& stream, int32_t& length);
void GetBlockBytes(RStream& stream, uint8_t* buffer, int32_t length, bool raw);
void SkipToBlockEnd(RStream& stream);
// Up to 8 upper-case hex digits, other bytes passed over. False when a '$' came before
// the eighth digit: it is put back and the length is 0.
bool ReadHexLength(RStream& stream, int32_t& length);
// Unpacks run-length groups until count bytes are stored, step bytes apart (buffer holds
// (count - 1) * step + 1 bytes; a step below 1 stores nothing). A group that would store
// beyond count is failure -36.
void GetPackedBytes(uint8_t* buffer, RStream& stream, int32_t count, int32_t step, bool raw);

// The block that follows as text: "{" must come (else -36); its tokens up to the matching
// "}" are copied each followed by a blank; length answers the bytes copied.
void GetBlockAsText(RStream& stream, RMemoryStream& text, int32_t& length);
// Copies tokens up to the "}" that closes the current block; answers the bytes written.
// Binary blocks are copied as they stand.
int32_t CopyBlockText(RStream& from, RStream& to, bool writeClosingBrace);

RStreamLocator* PutTokenAndBegin(RStream& stream, uint32_t tag, bool wantLocator);
void PutEnd(RStream& stream);
void PutTokenLong(RStream& stream, uint32_t tag, int32_t value);
void PutTokenBoolean(RStream& stream, uint32_t tag, bool flag);
void PutTokenShortList(RStream& stream, uint32_t tag, int32_t n, const int16_t* values);
void PutTokenLongList(RStream& stream, uint32_t tag, int32_t n, const int32_t* values);
void PutTokenString(RStream& stream, uint32_t tag, const RString& string);
// The text's length bytes, or those up to a NUL before, as PutTokenString writes a string.
void PutTokenText(RStream& stream, uint32_t tag, const char* text, int32_t length);
void PutTokenStringLine(RStream& stream, uint32_t tag, const RString& string);
void PutStringValue(RStream& stream, const RString& string);
void PutTokenName(RStream& stream, uint32_t tag, const char* text);
void PutTokenHexBytes(RStream& stream, uint32_t tag, int32_t length, const uint8_t* bytes);
void PutBinaryHeader(RStream& stream, uint32_t tag, int32_t length);
void PutBlockBytes(RStream& stream, const uint8_t* bytes, int32_t length, bool raw);
void PutBinaryEnd(RStream& stream);
void PutPackedBytes(const uint8_t* bytes, RStream& stream, int32_t count, int32_t step, bool raw);
// The text is the memory stream's bytes before its position, as GetBlockAsText left it.
void PutTokenBlockText(RStream& stream, uint32_t tag, RMemoryStream& text);
// A tag as field lines spell it: its bytes up to the first blank, a NUL byte as "'".
inline constexpr int32_t kTagTextCapacity = 4;
int32_t FormatTagText(uint32_t tag, char* text);
void PutTagText(RStream& stream, uint32_t tag);
void PutIndent(RStream& stream);
void PutHex32(RStream& stream, uint32_t value);

}  // namespace TaggedText
