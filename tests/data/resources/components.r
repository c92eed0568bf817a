// The program's version resource as the component registry reads it: a version text
// longer than a record's field.
type 'vers' {
    int32 number;
    int16 region;
    pstring shortVersion;
    pstring longVersion;
}

resource 'vers' (1) { 0x01000000, 0, "1.0.0 with a version text longer than the field", "Velmora 1.0" }
