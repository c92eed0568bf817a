const kBase = 0x40 | (3 << 2);
const kNegative = -(kBase * 2) % 7;
type Inner { int8 a = 1; align 4; fixed f = 1.5; }
type Tagged { code4 c; cstring[8] s; }
type 'KIND' {
    int16 n;
    int32 wide = 'WXYZ';
    pstring[16] title;
    cstring text;
    string16 long;
    rect bounds;
    point32 at;
    bytes[2] two;
    bytes rest;
    sized16 inclusive block { Inner inner; any value; }
    sized32 other { array items: count16m1 { int16 x; } }
    array named: count8 Inner;
    array open { int8 y; }
}
resource 'KIND' (128, "Kinds", purgeable, preload) {
    n = kNegative, title = "T\xE9", text = "a\tb", long = "L" "M",
    bounds = {1, 2, 3, 4}, at = {-5, 6}, two = $"0A 1B", rest = "raw",
    block = { inner = { a = 2 }, value = Tagged { 'TEXT', "seven" } },
    other = { items = { {1}, {2} } },
    named = { {a = 3, f = -0.25}, {4, 2} }, open = { 7, 8 }
}
resource 'RAW ' (-1) $"00 01 FF"
