/*
 * Reads declarations by recursive descent, looking at most one token ahead, and acts on each
 * statement as soon as it is read. Constants and types go into the definitions shared with the
 * Compiler, while includes and finished resources are handed to the Compiler itself, so a name has
 * to be declared before its use. Layouts are parsed into lists of fields, resource bodies into
 * Value trees that are not matched against a layout here, and constant expressions are computed on
 * the spot. Errors leave through Fail with the location of the offending token.
 */
#include "tools/rescomp/Parser.h"

#include <algorithm>
#include <set>

#include "tools/rescomp/Compiler.h"
#include "tools/rescomp/Lexer.h"
#include "tools/rescomp/Nesting.h"

namespace rescomp {

namespace {

// One built-in field type. Several keywords may share a kind and differ in width or byte order:
// int16 and le16 are both two-byte Integers. A width of 0 stands for kinds without a fixed width.
struct ScalarType {
    const char* keyword;
    FieldKind kind;
    int width;
    bool sizeable;  // takes an optional [N] byte size
    bool littleEndian = false;
};

constexpr ScalarType kScalarTypes[] = {
    {"int8", FieldKind::Integer, 1, false},       {"int16", FieldKind::Integer, 2, false},
    {"int32", FieldKind::Integer, 4, false},      {"fixed", FieldKind::Fixed, 4, false},
    {"code4", FieldKind::Code4, 4, false},        {"pstring", FieldKind::PString, 0, true},
    {"cstring", FieldKind::CString, 0, true},     {"string16", FieldKind::String16, 0, false},
    {"rect", FieldKind::Rect, 2, false},          {"point", FieldKind::Point, 2, false},
    {"rect32", FieldKind::Rect, 4, false},        {"point32", FieldKind::Point, 4, false},
    {"bytes", FieldKind::Bytes, 0, true},         {"wstring", FieldKind::WString, 0, false},
    {"le16", FieldKind::Integer, 2, false, true}, {"le32", FieldKind::Integer, 4, false, true},
    {"float32", FieldKind::Float, 4, false},
};

struct AttributeName {
    const char* name;
    uint8_t bit;
};

constexpr AttributeName kAttributes[] = {
    {"sysheap", 0x40},   {"purgeable", 0x20}, {"locked", 0x10},
    {"protected", 0x08}, {"preload", 0x04},
};

// The pointer refers to the static table and stays valid; null means that the word is no built-in
// scalar, not that it is an error.
const ScalarType* FindScalar(const std::string& word) {
    for (const auto& type : kScalarTypes) {
        if (word == type.keyword) return &type;
    }
    return nullptr;
}

class Parser {
public:
    // The token list must end with an End token, as Tokenize provides; Current has no bounds check
    // and relies on it.
    Parser(std::vector<Token> tokens, Compiler& compiler)
        : tokens_(std::move(tokens)),
          compiler_(compiler),
          definitions_(compiler.GetDefinitions()) {}

    // Ends because each statement consumes its keyword or fails.
    void Run() {
        while (Current().kind != TokenKind::End) Statement();
    }

private:
    const Token& Current() const { return tokens_[position_]; }
    const Token& Ahead() const {
        return tokens_[position_ + 1 < tokens_.size() ? position_ + 1 : position_];
    }
    // Never steps past the final End token, so Current stays valid however often this is called at
    // the end. The token is returned by value and can be kept while parsing goes on.
    Token Take() {
        Token token = tokens_[position_];
        if (position_ + 1 < tokens_.size()) ++position_;
        return token;
    }
    bool IsPunct(const char* text) const {
        return Current().kind == TokenKind::Punct && Current().text == text;
    }
    bool IsWord(const char* word) const {
        return Current().kind == TokenKind::Identifier && Current().text == word;
    }
    bool Accept(const char* punct) {
        if (!IsPunct(punct)) return false;
        Take();
        return true;
    }
    // Builds the message from the token that stands in the way and does not consume it; integers
    // and decimals share the default case.
    [[noreturn]] void Unexpected(const std::string& wanted) const {
        const Token& token = Current();
        std::string found;
        switch (token.kind) {
            case TokenKind::End:
                found = "the end of the file";
                break;
            case TokenKind::Identifier:
                found = "'" + token.text + "'";
                break;
            case TokenKind::Punct:
                found = "'" + token.text + "'";
                break;
            case TokenKind::Text:
                found = "a text";
                break;
            case TokenKind::Chars:
                found = "a character constant";
                break;
            case TokenKind::Hex:
                found = "hex data";
                break;
            default:
                found = "a number";
                break;
        }
        Fail(token.where, "expected " + wanted + ", found " + found);
    }
    void Expect(const char* punct) {
        if (!Accept(punct)) Unexpected(std::string("'") + punct + "'");
    }
    Token ExpectIdentifier(const std::string& what) {
        if (Current().kind != TokenKind::Identifier) Unexpected(what);
        return Take();
    }

    // These words matter only at the start of a statement; elsewhere the lexer's plain identifiers
    // are judged by their own context.
    void Statement() {
        if (IsWord("include")) return Include();
        if (IsWord("const")) return Constant();
        if (IsWord("type")) return TypeDeclaration();
        if (IsWord("resource")) return Resource();
        Unexpected("'include', 'const', 'type' or 'resource'");
    }

    void Include() {
        const SourceLocation where = Take().where;
        if (Current().kind != TokenKind::Text) Unexpected("the file name in quotes");
        const std::string name = Take().text;
        Expect(";");
        compiler_.Include(name, where);
    }

    void Constant() {
        Take();
        const Token name = ExpectIdentifier("a constant name");
        if (definitions_.constants.count(name.text))
            Fail(name.where, "constant '" + name.text + "' is already defined");
        Expect("=");
        // The name is entered only after its value is computed, so a constant that refers to
        // itself is reported as not defined.
        const int64_t value = Expression();
        Expect(";");
        definitions_.constants[name.text] = value;
    }

    // A quoted four-character code declares a resource type, an identifier a layout for use inside
    // others. The two live in separate tables, and only layouts can serve as base or field types.
    void TypeDeclaration() {
        Take();
        Layout layout;
        layout.where = Current().where;
        bool resourceType = false;
        if (Current().kind == TokenKind::Chars) {
            layout.name = TypeCode();
            resourceType = true;
        } else {
            layout.name = ExpectIdentifier("a type name or a four-character code").text;
            // FieldDeclaration tests the built-in words before it looks for layouts, so a layout
            // with such a name could never be reached.
            if (FindScalar(layout.name) || IsKeyword(layout.name))
                Fail(layout.where, "'" + layout.name + "' is a built-in word");
        }
        auto& table = resourceType ? definitions_.resourceTypes : definitions_.layouts;
        if (table.count(layout.name))
            Fail(layout.where, "type '" + layout.name + "' is already declared");
        if (Accept(":")) {
            const Token base = ExpectIdentifier("the name of the base type");
            // The base's fields are copied, and the block below appends to them. Inherited fields
            // therefore come first and take part in the checks for duplicate names and total size.
            layout.fields = FindLayout(base).fields;
        }
        FieldBlock(layout.fields);
        Accept(";");
        // Entered only once complete: a layout that names itself in its own block is not found,
        // which rules out endless recursion.
        table[layout.name] = std::move(layout);
    }

    static bool IsKeyword(const std::string& word) {
        static const std::set<std::string> keywords = {
            "include", "const", "type", "resource", "align", "array", "sized16", "sized32", "any"};
        return keywords.count(word) != 0;
    }

    const Layout& FindLayout(const Token& name) const {
        const auto found = definitions_.layouts.find(name.text);
        if (found == definitions_.layouts.end())
            Fail(name.where, "type '" + name.text + "' is not declared");
        return found->second;
    }

    std::string TypeCode() {
        if (Current().kind != TokenKind::Chars) Unexpected("a four-character type code");
        const Token code = Take();
        if (code.text.size() != 4) Fail(code.where, "a resource type has exactly four characters");
        return code.text;
    }

    // A library's resource table also takes longer type names, given as texts
    // ("_KORVELINPLUGIN"); a resource file refuses them.
    std::string ResourceType() {
        if (Current().kind != TokenKind::Text) return TypeCode();
        const Token name = Take();
        // A NUL can get in through an escape such as \0 and would cut the name short in the module
        // table, where texts end at the first NUL.
        if (name.text.empty() || name.text.size() > 31 || name.text.find('\0') != std::string::npos)
            Fail(name.where, "a resource type name has 1 to 31 characters");
        return name.text;
    }

    // Appends to the given list, which may already hold the fields of a base type.
    void FieldBlock(std::vector<Field>& fields) {
        // Counts the nesting written in the source. Depth that comes from named layouts does not
        // show here and is left to Measure.
        const NestingLevel level(nesting_, kMostNesting, Current().where, "field blocks are");
        size_t extent = 0;
        for (const Field& field : fields) extent += field.extent;
        Expect("{");
        while (!Accept("}")) {
            Field field = FieldDeclaration();
            Measure(field);
            for (const Field& other : fields) {
                // Align fields have no name and may repeat, hence the test for an empty one.
                if (!field.name.empty() && other.name == field.name)
                    Fail(field.where, "field '" + field.name + "' is declared twice");
            }
            // The sum is checked before the field is stored, so an oversized layout stops growing
            // at the field that passes the bound.
            extent += field.extent;
            if (extent > kMostLayoutFields) FailTooManyFields(field.where);
            fields.push_back(std::move(field));
        }
    }

    // Layouts built from layouts could otherwise grow without end, in depth or in size.
    static void Measure(Field& field) {
        // Looking one level down is enough: inner fields were measured when their own block was
        // read, and copies from named layouts carry those results along. A field must be measured
        // once only, since its extent is added to.
        for (const Field& inner : field.fields) {
            field.depth = std::max(field.depth, inner.depth + 1);
            field.extent += inner.extent;
        }
        if (field.depth > kMostNesting)
            Fail(field.where, "fields are nested too deeply (more than " +
                                  std::to_string(kMostNesting) + " levels)");
        if (field.extent > kMostLayoutFields) FailTooManyFields(field.where);
    }

    [[noreturn]] static void FailTooManyFields(const SourceLocation& where) {
        Fail(where, "a layout holds at most " + std::to_string(kMostLayoutFields) +
                        " fields, counting those of its records and arrays");
    }

    // The words with a grammar of their own are handled first and return early. What remains, any,
    // the scalars and named layouts, shares the ending of a name, an optional default and a
    // semicolon.
    Field FieldDeclaration() {
        Field field;
        field.where = Current().where;
        const Token word = ExpectIdentifier("a field type or '}'");
        if (word.text == "const") return ConstantField();
        if (word.text == "align") {
            field.kind = FieldKind::Align;
            field.size = SizeValue(Expression(), word.where);
            Expect(";");
            return field;
        }
        if (word.text == "array") return ArrayField(field);
        if (word.text == "sized16" || word.text == "sized32") {
            field.kind = FieldKind::Record;
            field.width = word.text == "sized16" ? 2 : 4;
            // This word is not reserved; it acts as a modifier only directly after sized16 or
            // sized32.
            if (IsWord("inclusive")) {
                Take();
                field.inclusive = true;
            }
            field.name = ExpectIdentifier("a field name").text;
            FieldBlock(field.fields);
            Accept(";");
            return field;
        }
        if (word.text == "any") {
            field.kind = FieldKind::Any;
        } else if (const ScalarType* scalar = FindScalar(word.text)) {
            field.kind = scalar->kind;
            field.width = scalar->width;
            field.littleEndian = scalar->littleEndian;
            if (scalar->sizeable && Accept("[")) {
                field.size = SizeValue(Expression(), word.where);
                Expect("]");
            }
        } else {
            field.kind = FieldKind::Record;
            // Copies the fields of the layout as declared so far, so the field holds its whole
            // structure and needs no later lookup by name.
            field.fields = FindLayout(word).fields;
        }
        field.name = ExpectIdentifier("a field name").text;
        if (Accept("=")) field.defaultValue = ParseValue();
        Expect(";");
        return field;
    }

    // A field whose value the layout fixes, such as a tag: the default is required and
    // resources cannot give another value.
    Field ConstantField() {
        // The nested call returns a fresh field, so its location is that of the type after const,
        // not of const itself.
        Field field = FieldDeclaration();
        // Sized records take no default in FieldDeclaration and so fail here too, as do arrays
        // even when they have one.
        if (field.kind == FieldKind::Align || field.kind == FieldKind::Array || !field.defaultValue)
            Fail(field.where, "a constant field needs a type, a name and a value");
        field.constant = true;
        return field;
    }

    Field ArrayField(Field& field) {
        field.kind = FieldKind::Array;
        field.name = ExpectIdentifier("an array name").text;
        // Without a colon the field keeps its default count kind.
        if (Accept(":")) {
            const Token count = ExpectIdentifier("count8, count16, count32 or count16m1");
            if (count.text == "count8")
                field.count = CountKind::Count8;
            else if (count.text == "count16")
                field.count = CountKind::Count16;
            else if (count.text == "count32")
                field.count = CountKind::Count32;
            else if (count.text == "count16m1")
                field.count = CountKind::Count16MinusOne;
            else
                Fail(count.where, "unknown count '" + count.text +
                                      "'; use count8, count16, count32 or count16m1");
        }
        // An inline block puts the element's fields directly into the array, while a named element
        // type becomes a single Record field that carries the type's name.
        if (IsPunct("{")) {
            FieldBlock(field.fields);
            if (Accept("=")) field.defaultValue = ParseValue();
            Accept(";");
        } else {
            const Token element = ExpectIdentifier("'{' or the name of the element type");
            Field record;
            record.kind = FieldKind::Record;
            record.name = element.text;
            record.where = element.where;
            record.fields = FindLayout(element).fields;
            // This record is pushed without passing through FieldBlock, which measures the fields
            // it reads, so it must be measured here for the array's own totals to come out right.
            Measure(record);
            field.fields.push_back(std::move(record));
            if (Accept("=")) field.defaultValue = ParseValue();
            Expect(";");
        }
        return field;
    }

    static int SizeValue(int64_t value, const SourceLocation& where) {
        // Checked at full 64-bit width before the value is narrowed to int.
        if (value < 1 || value > 65536) Fail(where, "size must lie between 1 and 65536");
        return static_cast<int>(value);
    }

    void Resource() {
        Take();
        CompiledResource resource;
        resource.where = Current().where;
        resource.type = ResourceType();
        Expect("(");
        const SourceLocation idWhere = Current().where;
        const int64_t id = Expression();
        // The range is tested on the 64-bit result, since the cast to int16_t would turn 65536
        // into 0 without notice.
        if (id < -32768 || id > 32767)
            Fail(idWhere, "resource ID must lie between -32768 and 32767");
        resource.id = static_cast<int16_t>(id);
        while (Accept(",")) ResourceOption(resource);
        Expect(")");
        const Value body = ParseValue();
        Accept(";");
        // The resource is handed over only after its whole body has been read, so a syntax error
        // inside it leaves nothing half added.
        compiler_.AddResource(std::move(resource), body);
    }

    void ResourceOption(CompiledResource& resource) {
        const Token option = Take();
        if (option.kind == TokenKind::Text) {
            if (resource.name) Fail(option.where, "the resource already has a name");
            if (option.text.size() > 255)
                Fail(option.where, "a resource name holds at most 255 bytes");
            resource.name = option.text;
            return;
        }
        if (option.kind == TokenKind::Identifier) {
            for (const auto& attribute : kAttributes) {
                if (option.text == attribute.name) {
                    // Attributes accumulate in any order: purgeable and preload together add 0x20
                    // | 0x04 = 0x24. Repeating one changes nothing.
                    resource.attributes |= attribute.bit;
                    return;
                }
            }
        }
        Fail(option.where,
             "expected a name in quotes or an attribute (sysheap, purgeable, locked, protected, "
             "preload)");
    }

    // Values

    Value ParseValue() {
        const NestingLevel level(nesting_, kMostNesting, Current().where, "values are");
        Value value;
        value.where = Current().where;
        // The reference points into tokens_, which does not change while parsing, so it still
        // names the first token after Take. The loop below uses this to join neighbouring literals
        // of the same kind: "ab" "cd" becomes "abcd".
        const Token& token = Current();
        if (token.kind == TokenKind::Text || token.kind == TokenKind::Hex) {
            value.kind = token.kind == TokenKind::Text ? ValueKind::Text : ValueKind::Bytes;
            while (Current().kind == token.kind) value.bytes += Take().text;
            return value;
        }
        // Decimals are kept as written, sign included, so -1.5 becomes the bytes "-1.5". They
        // cannot take part in expressions, because Unary accepts integers only, and so the minus
        // has to be handled here.
        if (token.kind == TokenKind::Decimal ||
            (IsPunct("-") && Ahead().kind == TokenKind::Decimal)) {
            value.kind = ValueKind::Decimal;
            if (Accept("-")) value.bytes.push_back('-');
            value.bytes += Take().text;
            return value;
        }
        if (IsPunct("{")) {
            value.kind = ValueKind::List;
            value.items = Items();
            return value;
        }
        // An identifier counts as a tag only with a brace right behind it; otherwise it is read as
        // a constant.
        if (token.kind == TokenKind::Identifier && Ahead().kind == TokenKind::Punct &&
            Ahead().text == "{") {
            value.kind = ValueKind::Tagged;
            value.tag = Take().text;
            value.items = Items();
            return value;
        }
        // A lone character constant keeps its bytes beside its number. Followed by an operator it
        // is part of an expression and becomes a plain Number: 'A' + 1 gives 66.
        if (token.kind == TokenKind::Chars && !IsOperator(Ahead())) {
            value.kind = ValueKind::Chars;
            value.number = token.number;
            value.bytes = Take().text;
            return value;
        }
        value.kind = ValueKind::Number;
        value.number = Expression();
        return value;
    }

    std::vector<ValueItem> Items() {
        std::vector<ValueItem> items;
        Expect("{");
        while (!Accept("}")) {
            ValueItem item;
            // An expression cannot contain "=", so this one token ahead is enough to tell a named
            // item from a value that starts with a constant.
            if (Current().kind == TokenKind::Identifier && Ahead().kind == TokenKind::Punct &&
                Ahead().text == "=") {
                item.name = Take().text;
                Take();
            }
            item.value = ParseValue();
            items.push_back(std::move(item));
            // A comma is required between items and allowed after the last one; "{}" gives an
            // empty list.
            if (!IsPunct("}")) Expect(",");
        }
        return items;
    }

    // Constant expressions, with the usual precedence from | up to unary operators.

    static bool IsOperator(const Token& token) {
        static const std::set<std::string> operators = {"|", "^", "&", "<<", ">>",
                                                        "+", "-", "*", "/",  "%"};
        return token.kind == TokenKind::Punct && operators.count(token.text);
    }

    // Expects an operator that IsOperator accepts: anything not listed, not just *, / and %, would
    // get the highest level.
    static int Precedence(const std::string& op) {
        if (op == "|") return 1;
        if (op == "^") return 2;
        if (op == "&") return 3;
        if (op == "<<" || op == ">>") return 4;
        if (op == "+" || op == "-") return 5;
        return 6;
    }

    // Precedence climbing: reads operators that bind at least as tightly as minimum. In 1 + 2 * 3
    // the right side of + is read with minimum 6 and takes 2 * 3 = 6, giving 7.
    int64_t Expression(int minimum = 1) {
        int64_t left = Unary();
        while (IsOperator(Current()) && Precedence(Current().text) >= minimum) {
            const Token op = Take();
            // One level higher makes equal operators group to the left: in 8 - 3 - 2 the right
            // side stops at the second minus, so the result is 5 - 2 = 3. The level rises with
            // each call, so only a few calls can stack up before Unary counts the next nesting
            // level.
            const int64_t right = Expression(Precedence(op.text) + 1);
            left = Apply(op, left, right);
        }
        return left;
    }

    // Works in signed 64 bits and reports a result that does not fit at the operator's location.
    // The bit operators cannot overflow and return at once.
    static int64_t Apply(const Token& op, int64_t a, int64_t b) {
        int64_t result = 0;
        bool overflow = false;
        const std::string& o = op.text;
        if (o == "|") return a | b;
        if (o == "^") return a ^ b;
        if (o == "&") return a & b;
        if (o == "<<" || o == ">>") {
            if (b < 0 || b > 62) Fail(op.where, "shift count must lie between 0 and 62");
            if (o == ">>") return a >> b;
            // A left shift is done as a multiplication by a power of two, so that lost bits are
            // reported: 1 << 62 fits, 2 << 62 does not. The limit of 62 keeps the power itself
            // positive.
            overflow = __builtin_mul_overflow(a, int64_t{1} << b, &result);
        } else if (o == "+") {
            overflow = __builtin_add_overflow(a, b, &result);
        } else if (o == "-") {
            overflow = __builtin_sub_overflow(a, b, &result);
        } else if (o == "*") {
            overflow = __builtin_mul_overflow(a, b, &result);
        } else {
            if (b == 0) Fail(op.where, "division by zero");
            // The quotient would be 2^63, one more than int64_t holds, and C++ leaves both / and %
            // undefined for this pair.
            if (a == INT64_MIN && b == -1)
                overflow = true;
            else
                result = o == "/" ? a / b : a % b;
        }
        if (overflow) Fail(op.where, "the result is too large");
        return result;
    }

    int64_t Unary() {
        // The level is given back when the operand is done, so a long chain such as 1 + 1 + 1 does
        // not add up; only parentheses and stacked signs do.
        const NestingLevel level(nesting_, kMostNesting, Current().where, "expressions are");
        const Token& token = Current();
        if (token.kind == TokenKind::Integer || token.kind == TokenKind::Chars)
            return Take().number;
        if (token.kind == TokenKind::Identifier) return ConstantValue(Take());
        if (IsPunct("-")) {
            const Token op = Take();
            // Negation is a subtraction from 0, which brings in the overflow check for INT64_MIN.
            return Apply(op, 0, Unary());
        }
        if (Accept("~")) return ~Unary();
        if (Accept("(")) {
            const int64_t value = Expression();
            Expect(")");
            return value;
        }
        Unexpected("a value");
    }

    int64_t ConstantValue(const Token& name) const {
        if (name.text == "true") return 1;
        if (name.text == "false") return 0;
        const auto found = definitions_.constants.find(name.text);
        if (found == definitions_.constants.end())
            Fail(name.where, "constant '" + name.text + "' is not defined");
        return found->second;
    }

    std::vector<Token> tokens_;
    size_t position_ = 0;
    // One count shared by field blocks, values and unary operands, so mixing them does not allow
    // deeper nesting than any one alone.
    int nesting_ = 0;
    Compiler& compiler_;
    Definitions& definitions_;
};

}  // namespace

// The whole source is split into tokens before the first statement runs, so a lexical error
// anywhere in it is raised before any of its declarations takes effect.
void ParseSource(const std::string& file, std::string_view source, Compiler& compiler) {
    Parser(Tokenize(file, source), compiler).Run();
}

}  // namespace rescomp
