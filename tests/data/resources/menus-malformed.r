// Menu resources whose data ends too soon, written byte by byte.

// Says three menus, holds one ID.
resource 'MBAR' (140) $"0003 0003"
// Ends inside the header.
resource 'CMNU' (1) $"0001 0000 00"
// The title's length runs past the end.
resource 'CMNU' (2) $"0002 0000 0000 0000 0000 FFFF FFFF 20 41"
// An item without its command number.
resource 'CMNU' (4) $"0004 0000 0000 0000 0000 FFFF FFFF 01 41 03 4F 6E 65 00 00 00 00 00"
// No empty text at the end of the items.
resource 'CMNU' (6) $"0006 0000 0000 0000 0000 FFFF FFFF 01 41 03 4F 6E 65 00 00 00 00 0000 000A"
