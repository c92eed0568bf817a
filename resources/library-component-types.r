// Layouts of the component resources that an extension library without a companion file
// carries inside itself (rescomp --module-table). Windows keeps the numbers of these
// resources little-endian, so they are written as bytes.

// A component's description: the two codes first character first, four texts of at most
// 255 bytes, then the API version as four little-endian bytes.
type 'COMP' {
    code4 family;
    code4 component;
    cstring name;
    cstring secondName;
    cstring version;
    cstring comment;
    bytes[4] apiVersion;
}

// The interface and class identifiers, each a 32-bit and two 16-bit fields little-endian,
// then 8 bytes.
type 'GUID' {
    bytes[16] interfaceID;
    bytes[16] classID;
}

type 'Cmpp' {
    bytes data;
}

// A component's parameter map: the entry count, then per entry the tag and the value type,
// the flags (bit 0: animatable), the name up to its NUL (at most 31 characters) and the
// range of its control in a native pane.
type 'PMAP' {
    le16 count;
    array entries {
        code4 tag;
        code4 type;
        le32 flags = 0;
        cstring name;
        le32 minimum = -2147483648;
        le32 maximum = 2147483647;
    }
}
