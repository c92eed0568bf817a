// The invert filter: one entry, marked as written for this program.

resource 'PIMI' (1) $"00000000";
resource "_8BFM" (1) $"0000496E7665727400";
resource "_KORVELINPLUGIN" (1) $"";
