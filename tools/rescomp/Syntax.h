#pragma once
// The compiler's view of a source: places in the text, values as written, and the field
// layouts that give values their bytes.

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rescomp {

struct SourceLocation {
    std::string file;
    int line = 0;
    int column = 0;
};

// Every fault the compiler finds; what() reads "file:line:column: error: message".
class CompileError : public std::runtime_error {
public:
    CompileError(const SourceLocation& where, const std::string& message);
    SourceLocation where;
    std::string message;
};

[[noreturn]] void Fail(const SourceLocation& where, const std::string& message);

enum class ValueKind { Number, Chars, Decimal, Text, Bytes, List, Tagged };

struct ValueItem;

// A value as written. Texts, character constants and hex bytes already hold the bytes they
// stand for; a decimal keeps its digits so that fixed-point rounding is exact.
struct Value {
    ValueKind kind = ValueKind::Number;
    SourceLocation where;
    int64_t number = 0;            // Number; Chars packed big-endian
    std::string bytes;             // Chars, Text, Bytes; Decimal: the literal with its sign
    std::string tag;               // Tagged: the layout that gives the bytes
    std::vector<ValueItem> items;  // List, Tagged
};

struct ValueItem {
    std::string name;  // empty for a positional item
    Value value;
};

enum class FieldKind {
    Integer,
    Fixed,
    Float,
    Code4,
    PString,
    CString,
    String16,
    WString,
    Rect,
    Point,
    Bytes,
    Align,
    Array,
    Record,
    Any
};

enum class CountKind { None, Count8, Count16, Count32, Count16MinusOne };

struct Field {
    FieldKind kind = FieldKind::Integer;
    std::string name;
    SourceLocation where;
    int width = 0;  // Integer: bytes; Rect, Point: bytes per coordinate; Record: size prefix
    int size = 0;   // fixed byte size of a string or byte field; Align: the boundary
    bool inclusive = false;     // a Record's size prefix counts its own bytes
    bool constant = false;      // always written with its default; takes no value
    bool littleEndian = false;  // Integer: least significant byte first
    CountKind count = CountKind::None;
    std::vector<Field> fields;  // Array: the element; Record: its fields
    std::optional<Value> defaultValue;
    int depth = 1;      // levels of fields, this one and those it nests
    size_t extent = 1;  // number of fields, this one and those it nests
};

struct Layout {
    std::string name;
    SourceLocation where;
    std::vector<Field> fields;
};

// One resource: its header as declared and, once encoded, its data.
struct CompiledResource {
    std::string type;  // four bytes
    int16_t id = 0;
    std::optional<std::string> name;
    uint8_t attributes = 0;
    std::string data;
    SourceLocation where;
};

// What the sources declared so far: named layouts, the layouts of resource types (keyed by
// their four bytes) and integer constants.
struct Definitions {
    std::map<std::string, Layout> layouts;
    std::map<std::string, Layout> resourceTypes;
    std::map<std::string, int64_t> constants;
};

}  // namespace rescomp
