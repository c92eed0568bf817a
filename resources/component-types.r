// Layouts of the resources that describe components and the host's interfaces, in the
// program's resource data file and in the companion resource files of extensions.

// The program's version: a number and a region code, then the short and long texts.
type 'vers' {
    int32 number;
    int16 region;
    pstring shortVersion;
    pstring longVersion;
}

// The lowest API version that the host accepts of each family it knows.
type 'APIL' {
    array entries: count32 {
        code4 family;
        int32 lowestVersion;
    }
}

// The highest component API version that the host accepts.
type 'APIV' {
    int32 version;
}

// The components the program cannot run without (required non-zero); the others are
// loaded even on a minimal start with Ctrl held.
type 'reqX' {
    array entries {
        code4 family;
        code4 component;
        int32 required;
    }
}

// A component's description. The API version counts only in 'COMP': an old 'Comp'
// always stands for version 0.
type ComponentDescription {
    code4 family;
    code4 component;
    pstring[64] name;
    pstring[64] secondName;
    int32 reserved = 0;
    pstring[32] version;
    pstring[256] comment;
    int32 apiVersion = 0;
}
type 'COMP' : ComponentDescription {}
type 'Comp' : ComponentDescription {}

// A COM identifier with its 32-bit and 16-bit fields big-endian.
type ComponentGUID {
    int32 data1;
    int16 data2;
    int16 data3;
    bytes[8] data4;
}

// The interface and class identifiers of a COM component, with its description's ID.
type 'GUID' {
    ComponentGUID interfaceID;
    ComponentGUID classID;
}

// A component's private data, with its description's ID; the family gives it meaning.
type 'Cmpp' {
    bytes data;
}

// A module descriptor. A window View of 0 stands for 10002 and the window kind '****' for
// the component's identifier.
type 'Modu' {
    code4 family;
    code4 component;
    pstring[64] name;
    pstring[64] secondName;
    int16 windowView = 0;
    int16 menu = 0;
    int16 toolPalette = 0;
    int16 preferenceSwitch = 0;
    int16 preferenceView = 0;
    int16 preferenceDefaults = 0;
    code4 windowKind = '****';
    int32 reserved = 0;
    pstring[32] version;
    pstring[256] comment;
    int16 backgroundPattern = 0;
    int32 contextMenu = 0;
}

// A component's parameter map: 44-byte entries of tag, value type, flags (bit 0: the
// parameter can be animated) and the parameter's name (at most 31 characters).
type 'pMAP' {
    array entries {
        code4 tag;
        code4 type;
        int32 flags = 0;
        pstring[32] name;
    }
}

// The short form of a parameter map: tag and value type only.
type 'PAMP' {
    array entries {
        code4 tag;
        code4 type;
    }
}
