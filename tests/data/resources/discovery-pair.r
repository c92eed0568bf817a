// Two COM components of one family whose identifiers name different interfaces.

include "../../../resources/component-types.r";

resource 'COMP' (300) { 'tfam', 'tco1', "First COM", "", version = "", comment = "", apiVersion = 1 }
resource 'COMP' (301) { 'tfam', 'tco2', "Second COM", "", version = "", comment = "", apiVersion = 1 }
// Interface 7A3C0001-0000-4000-8000-00000000C0DE, class 7A3C0002-0000-4000-8000-00000000C0DE.
resource 'GUID' (300) {
    {0x7A3C0001, 0, 0x4000, $"8000 00000000C0DE"}, {0x7A3C0002, 0, 0x4000, $"8000 00000000C0DE"},
}
resource 'GUID' (301) {
    {0x7A3C0055, 0, 0x4000, $"8000 00000000C0DE"}, {0x7A3C0002, 0, 0x4000, $"8000 00000000C0DE"},
}
