// The recording plug-in of the tests: a format entry that reads and writes ".rec" files,
// and a filter entry.

resource 'PIMI' (1) $"03005245430001000000000000000000000000000000010001000100010000000000010001000300000000000000000000000000000000000000000000000000000000000000000000000000524543662020202072656300";
resource "_8BIF" (1) $"00005265636F726400";
resource 'PIMI' (2) $"00000000";
resource "_8BFM" (2) $"000052656346696C74657200";
// Entries 3 and 5 acquire, 3 of interface version 3 (it gets the prepare selector) in
// category "RC", 5 of version 2; entry 4 exports, version 3.
resource 'PIMI' (3) $"03005243000300";
resource "_8BAM" (3) $"0000526563416371756972653300";
resource 'PIMI' (4) $"03005243000300";
resource "_8BEM" (4) $"00005265634578706F727400";
resource 'PIMI' (5) $"0200";
resource "_8BAM" (5) $"0000526563416371756972653200";
