/*
 * Turns a parsed value into the bytes of a resource by walking it beside the field list of its
 * type. Record matches values to fields and passes each to Encode, which writes plain kinds and
 * leads back to Record for rectangles, points, arrays, nested records and tagged values. All
 * output is appended to the one string out_, so alignment and block sizes are worked out from its
 * current length. Numbers go out most significant byte first unless the field or kind asks for the
 * reverse. A value that does not suit its field ends in Fail with the place it was written.
 */
#include "tools/rescomp/Encoder.h"

#include <bit>
#include <cstdint>
#include <cstdlib>

#include "tools/rescomp/Charset.h"
#include "tools/rescomp/Nesting.h"

namespace rescomp {

namespace {

// The product, 2147418112, still fits a signed 32-bit integer, so the bound can be negated and
// stored without overflow.
constexpr int32_t kFixedLimit = 32767 * 65536;

using Wide = unsigned __int128;
// A number at this limit can still take one more digit and then the factor 65536 * 2, which
// together stay below 2^121 and so inside the 128 bits.
constexpr Wide kDigitLimit = Wide{1} << 100;

std::vector<Field> Coordinates(std::initializer_list<const char*> names, int width) {
    std::vector<Field> fields;
    for (const char* name : names) {
        Field field;
        field.kind = FieldKind::Integer;
        field.name = name;
        field.width = width;
        fields.push_back(field);
    }
    return fields;
}

// The lists are static because Record works on references to them after this returns; each is
// built once. A width other than 2 selects the four-byte form.
const std::vector<Field>& CoordinateFields(const Field& field) {
    static const std::vector<Field> rect16 = Coordinates({"top", "left", "bottom", "right"}, 2);
    static const std::vector<Field> rect32 = Coordinates({"top", "left", "bottom", "right"}, 4);
    static const std::vector<Field> point16 = Coordinates({"v", "h"}, 2);
    static const std::vector<Field> point32 = Coordinates({"v", "h"}, 4);
    if (field.kind == FieldKind::Rect) return field.width == 2 ? rect16 : rect32;
    return field.width == 2 ? point16 : point32;
}

// 16.16 value of a decimal literal, rounded half away from zero, computed exactly.
int32_t FixedFromDecimal(const Value& value) {
    const std::string& text = value.bytes;
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++at;
    Wide numerator = 0;
    Wide denominator = 1;
    bool fraction = false;
    for (; at < text.size(); ++at) {
        if (text[at] == '.') {
            fraction = true;
            continue;
        }
        if (numerator > kDigitLimit || denominator > kDigitLimit)
            Fail(value.where, "fixed-point number has too many digits");
        // Past the sign, the text must hold only digits and a point, since each other character
        // would be converted as if it were a digit.
        numerator = numerator * 10 + static_cast<unsigned>(text[at] - '0');
        if (fraction) denominator *= 10;
    }
    // Adding half a unit before the division rounds to the nearest step, with both sides doubled
    // to keep the half whole. For 1.5 the numerator is 15 and the denominator 10: (1966080 + 10) /
    // 20 gives 98304, which is 0x18000.
    const Wide scaled = (numerator * 65536 * 2 + denominator) / (denominator * 2);
    if (scaled > static_cast<Wide>(kFixedLimit))
        Fail(value.where, "fixed-point number must lie between -32767.0 and 32767.0");
    const auto magnitude = static_cast<int32_t>(scaled);
    // The sign is applied after rounding, so a negative number is the exact mirror of its positive
    // twin.
    return negative ? -magnitude : magnitude;
}

const char* CountName(CountKind count) {
    switch (count) {
        case CountKind::Count8:
            return "count8";
        case CountKind::Count16:
            return "count16";
        case CountKind::Count32:
            return "count32";
        case CountKind::Count16MinusOne:
            return "count16m1";
        default:
            return "";
    }
}

class Encoder {
public:
    explicit Encoder(const Definitions& definitions) : definitions_(definitions) {}

    // Moves the bytes out, so an encoder serves for one resource.
    std::string Take() { return std::move(out_); }

    // Fields nest records and so do tagged values; the bound holds for both together.
    void Record(const std::vector<Field>& fields, const Value& value) {
        const NestingLevel level(depth_, kMostNesting, value.where, "records are");
        // Runs parallel to fields, with null where the value offers nothing. The pointers lead
        // into value, which must stay alive until the loop below is done.
        std::vector<const Value*> given(fields.size(), nullptr);
        Assign(fields, value, given);
        for (size_t i = 0; i < fields.size(); ++i) {
            const Field& field = fields[i];
            // Padding counts from the start of the whole resource, not of this record: with 10
            // bytes written and a size of 4, two zeros follow. The size must not be zero, as it is
            // the divisor.
            if (field.kind == FieldKind::Align) {
                while (out_.size() % field.size != 0) out_ += '\0';
                continue;
            }
            // A constant field takes its own default whatever the source says, so a constant must
            // have one. For other fields a given value comes before the default.
            const Value* fieldValue = field.constant ? &*field.defaultValue : given[i];
            if (!fieldValue && field.defaultValue) fieldValue = &*field.defaultValue;
            if (!fieldValue) Fail(value.where, "no value for field '" + field.name + "'");
            Encode(field, *fieldValue);
        }
    }

private:
    // Matches the items of a value to the fields that take values. A record with a single
    // such field is written as that field's value.
    static void Assign(const std::vector<Field>& fields, const Value& value,
                       std::vector<const Value*>& given) {
        std::vector<size_t> slots;
        for (size_t i = 0; i < fields.size(); ++i) {
            // Holds the indexes of the fields a source can fill, so unnamed values are counted
            // past constants and alignment.
            if (fields[i].kind != FieldKind::Align && !fields[i].constant) slots.push_back(i);
        }
        // An empty record leaves every field to its default, when all have one.
        if (value.kind == ValueKind::List && value.items.empty() && AllHaveDefaults(fields, slots))
            return;
        // With one slot the value may stand for the whole record. A list whose single item names
        // the field goes on to the matching by name below.
        if (slots.size() == 1 && !IsNamedList(value, fields[slots[0]].name)) {
            const Field& only = fields[slots[0]];
            // A list of one item is opened for a plain field, where the braces belong to the
            // record. For an array field the same braces are the array itself, with one element,
            // and must be kept.
            const bool unwrap = value.kind == ValueKind::List && value.items.size() == 1 &&
                                only.kind != FieldKind::Array;
            given[slots[0]] = unwrap ? &value.items[0].value : &value;
            return;
        }
        if (value.kind != ValueKind::List)
            Fail(value.where, "expected { ... } with " + std::to_string(slots.size()) + " fields");
        size_t next = 0;
        for (const ValueItem& item : value.items) {
            // A name moves the position and unnamed values carry on from there: with fields a, b
            // and c, a value named b followed by an unnamed one fills b and c.
            if (!item.name.empty()) next = SlotNamed(fields, slots, item);
            if (next >= slots.size())
                Fail(item.value.where,
                     "too many values: expected " + std::to_string(slots.size()) + " fields");
            const size_t index = slots[next++];
            // A name can lead back to a slot that is already filled, by position or by name; this
            // stops the second value from silently replacing the first.
            if (given[index])
                Fail(item.value.where, "field '" + fields[index].name + "' is given twice");
            given[index] = &item.value;
        }
    }

    static bool AllHaveDefaults(const std::vector<Field>& fields,
                                const std::vector<size_t>& slots) {
        for (const size_t slot : slots)
            if (!fields[slot].defaultValue) return false;
        return true;
    }

    static bool IsNamedList(const Value& value, const std::string& name) {
        return value.kind == ValueKind::List && value.items.size() == 1 &&
               value.items[0].name == name;
    }

    static size_t SlotNamed(const std::vector<Field>& fields, const std::vector<size_t>& slots,
                            const ValueItem& item) {
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            // The answer is a place in slots, not in fields, because that is what the caller
            // counts in.
            if (fields[slots[slot]].name == item.name) return slot;
        }
        Fail(item.value.where, "there is no field named '" + item.name + "'");
    }

    void Encode(const Field& field, const Value& value) {
        switch (field.kind) {
            case FieldKind::Integer:
                return Integer(Number(value), field.width, value, field.littleEndian);
            case FieldKind::Fixed:
                // Fixed values take four bytes, whatever width the field states.
                return Integer(Fixed(value), 4, value);
            case FieldKind::Float:
                // The bit pattern of the single is written like a 32-bit integer, which puts its
                // sign and exponent first.
                return Put(std::bit_cast<uint32_t>(Float(value)), 4);
            case FieldKind::Code4:
                return Code4(value);
            case FieldKind::PString:
            case FieldKind::CString:
            case FieldKind::String16:
                return String(field, value);
            case FieldKind::WString:
                return WideString(value);
            case FieldKind::Rect:
            case FieldKind::Point:
                // Coordinates are encoded as a record of integers, so a source may name them, and
                // each rectangle or point counts as one more nesting level.
                return Record(CoordinateFields(field), value);
            case FieldKind::Bytes:
                return Bytes(field, value);
            case FieldKind::Array:
                return Array(field, value);
            case FieldKind::Record:
                return SizedRecord(field, value);
            case FieldKind::Any:
                return Tagged(value);
            case FieldKind::Align:
                // Record pads for alignment itself and moves on, so no such field arrives here.
                return;
        }
    }

    static int64_t Number(const Value& value) {
        // Character constants are accepted too, and enter by the number stored with them.
        if (value.kind != ValueKind::Number && value.kind != ValueKind::Chars)
            Fail(value.where, "expected a whole number");
        return value.number;
    }

    // A field of n bytes takes signed and unsigned values alike: -2^(8n-1) to 2^(8n)-1.
    void Integer(int64_t number, int width, const Value& value, bool littleEndian = false) {
        // One byte takes -128 to 255, and both -1 and 255 are written as FF. The width must be 1
        // to 7, because a shift by 64 bits is undefined for a 64-bit integer.
        const int bits = width * 8;
        const int64_t lowest = -(int64_t{1} << (bits - 1));
        const int64_t highest = (int64_t{1} << bits) - 1;
        if (number < lowest || number > highest)
            Fail(value.where, std::to_string(number) + " does not fit in " + std::to_string(bits) +
                                  " bits (" + std::to_string(lowest) + " to " +
                                  std::to_string(highest) + ")");
        if (littleEndian)
            PutLittle(static_cast<uint64_t>(number), width);
        else
            Put(static_cast<uint64_t>(number), width);
    }

    void Put(uint64_t bits, int width) {
        // The shift starts at the highest byte: 0x1234 in two bytes goes out as 12 34. Bits above
        // the width are dropped, which shortens a sign-extended negative number correctly.
        for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
            out_ += static_cast<char>((bits >> shift) & 0xFF);
    }

    void PutLittle(uint64_t bits, int width) {
        for (int shift = 0; shift < width * 8; shift += 8)
            out_ += static_cast<char>((bits >> shift) & 0xFF);
    }

    // UTF-16 units, least significant byte first, of the Windows-1252 text, then a NUL unit.
    void WideString(const Value& value) {
        const std::string& text = Text(value);
        if (text.find('\0') != std::string::npos)
            Fail(value.where, "a NUL-terminated text cannot hold \\0");
        // One byte makes exactly one unit, since the characters of the set all lie below 0x10000.
        // Byte 0x80 becomes 0x20AC and is written as AC 20.
        for (char byte : text) PutLittle(FromWindows1252(static_cast<uint8_t>(byte)), 2);
        PutLittle(0, 2);
    }

    static int64_t Fixed(const Value& value) {
        if (value.kind == ValueKind::Decimal) return FixedFromDecimal(value);
        if (value.kind != ValueKind::Number)
            Fail(value.where, "expected a fixed-point number such as 1.5");
        const int64_t number = value.number;
        if (number < -32767 || number > 32767)
            Fail(value.where, "fixed-point number must lie between -32767.0 and 32767.0");
        // A whole number needs no rounding: 2 becomes 0x00020000. The range check above keeps the
        // product within 32 bits, so Integer accepts it.
        return number * 65536;
    }

    // A big-endian IEEE single: a whole or decimal literal, rounded to the nearest single.
    static float Float(const Value& value) {
        if (value.kind == ValueKind::Number) return static_cast<float>(value.number);
        if (value.kind != ValueKind::Decimal) Fail(value.where, "expected a number such as 2.54");
        // Converting the text straight to a single rounds once; going through a double could round
        // twice. strtof expects the decimal point of the current C locale, which must be a full
        // stop.
        return std::strtof(value.bytes.c_str(), nullptr);
    }

    void Code4(const Value& value) {
        if (value.kind != ValueKind::Chars || value.bytes.size() != 4)
            Fail(value.where, "expected a four-character code such as 'TEXT'");
        out_ += value.bytes;
    }

    static const std::string& Text(const Value& value) {
        if (value.kind != ValueKind::Text) Fail(value.where, "expected a text in quotes");
        return value.bytes;
    }

    void String(const Field& field, const Value& value) {
        const std::string& text = Text(value);
        const size_t length = text.size();
        // A sized PString gives one byte of its size to the length, and a sized CString one to the
        // closing NUL, so a size of 32 holds 31 bytes of text. Without a size, the limit is what
        // the length prefix can express, and a CString has no practical one.
        const size_t limit = field.kind == FieldKind::PString ? (field.size ? field.size - 1 : 255)
                             : field.kind == FieldKind::String16 ? 65535
                             : field.size                        ? field.size - 1
                                                                 : SIZE_MAX;
        if (length > limit)
            Fail(value.where, "text of " + std::to_string(length) + " bytes is longer than the " +
                                  std::to_string(limit) + " that field '" + field.name + "' holds");
        // A reader would stop at the first NUL and lose the rest. Kinds with a stored length can
        // hold one, so they are not checked.
        if (field.kind == FieldKind::CString && text.find('\0') != std::string::npos)
            Fail(value.where, "a NUL-terminated text cannot hold \\0");
        if (field.kind == FieldKind::PString) Put(length, 1);
        if (field.kind == FieldKind::String16) Put(length, 2);
        out_ += text;
        // A sized field is padded with zeros to its size; a NUL-terminated one always ends in one.
        const size_t used = length + (field.kind == FieldKind::PString ? 1 : 0);
        // A CString of size 8 with three bytes of text gets five zeros, and a PString of that size
        // four, as its length byte is already written. The limit above leaves a full CString one
        // zero to end in.
        if (field.size)
            out_.append(field.size - used, '\0');
        else if (field.kind == FieldKind::CString)
            out_ += '\0';
    }

    void Bytes(const Field& field, const Value& value) {
        if (value.kind != ValueKind::Bytes && value.kind != ValueKind::Text)
            Fail(value.where, "expected hex data such as $\"0A 1B\"");
        // A size of zero means that data of any length is taken.
        if (field.size && value.bytes.size() != static_cast<size_t>(field.size))
            Fail(value.where, "field '" + field.name + "' takes exactly " +
                                  std::to_string(field.size) + " bytes, not " +
                                  std::to_string(value.bytes.size()));
        out_ += value.bytes;
    }

    void Array(const Field& field, const Value& value) {
        if (value.kind != ValueKind::List)
            Fail(value.where, "expected { ... } with the elements of array '" + field.name + "'");
        const size_t count = value.items.size();
        // Storing the count less one makes room for one element more: 65536 elements are stored as
        // 65535.
        const size_t limit = field.count == CountKind::Count8            ? 255
                             : field.count == CountKind::Count16         ? 65535
                             : field.count == CountKind::Count16MinusOne ? 65536
                                                                         : UINT32_MAX;
        if (count > limit)
            Fail(value.where, "array '" + field.name + "' has " + std::to_string(count) +
                                  " elements; " + CountName(field.count) + " allows " +
                                  std::to_string(limit));
        if (field.count == CountKind::Count8) Put(count, 1);
        if (field.count == CountKind::Count16) Put(count, 2);
        if (field.count == CountKind::Count32) Put(count, 4);
        // An empty array stores FF FF, the 16-bit form of -1. An array whose count kind matches
        // none of these four lines is written without a count.
        if (field.count == CountKind::Count16MinusOne) Put(count - 1, 2);
        for (const ValueItem& item : value.items) {
            if (!item.name.empty()) Fail(item.value.where, "array elements have no names");
            // Each element is a record of its own, so elements with a single field can be written
            // as bare values, and a bad element is reported at its own place.
            Record(field.fields, item.value);
        }
    }

    // A record, behind its byte count when the layout asks for one.
    void SizedRecord(const Field& field, const Value& value) {
        const size_t start = out_.size();
        // Room for the size is reserved ahead of the data and patched below, since the length is
        // known only once the record is written. A width of zero reserves nothing.
        out_.append(field.width, '\0');
        Record(field.fields, value);
        if (field.width == 0) return;
        // With a two-byte size before 10 bytes of data, an inclusive field stores 12 and any other
        // 10. Padding written inside the record is part of the count.
        const size_t size = out_.size() - start - (field.inclusive ? 0 : field.width);
        const size_t limit = field.width == 2 ? 65535 : UINT32_MAX;
        if (size > limit)
            Fail(value.where, "block '" + field.name + "' of " + std::to_string(size) +
                                  " bytes is too large for its size field");
        // The size is patched most significant byte first: 300 in two bytes becomes 01 2C.
        for (int i = 0; i < field.width; ++i)
            out_[start + i] = static_cast<char>((size >> ((field.width - 1 - i) * 8)) & 0xFF);
    }

    void Tagged(const Value& value) {
        if (value.kind != ValueKind::Tagged)
            Fail(value.where, "expected a value of a named type, such as Name { ... }");
        // The tag written in the source picks the layout, not the field, so neighbouring elements
        // of an array can have different types.
        const auto found = definitions_.layouts.find(value.tag);
        if (found == definitions_.layouts.end())
            Fail(value.where, "type '" + value.tag + "' is not declared");
        // Record matches items only in a List, so a copy changes its kind and keeps the items. The
        // copy must live until Record returns, because the matched pointers lead into it.
        Value list = value;
        list.kind = ValueKind::List;
        Record(found->second.fields, list);
    }

    // Held by reference, so the definitions must outlive the encoder.
    const Definitions& definitions_;
    std::string out_;
    int depth_ = 0;
};

}  // namespace

std::string EncodeResource(const Layout* layout, const Value& body,
                           const Definitions& definitions) {
    if (!layout) {
        // Without a layout, nothing says how to encode other values, so only hex data is accepted
        // and it is copied unchanged. Text in quotes is refused here, though a Bytes field takes
        // it.
        if (body.kind != ValueKind::Bytes)
            Fail(body.where,
                 "no type is declared for this resource: give its data as hex, such as "
                 "$\"0A 1B\", or declare the type");
        return body.bytes;
    }
    Encoder encoder(definitions);
    encoder.Record(layout->fields, body);
    return encoder.Take();
}

}  // namespace rescomp
