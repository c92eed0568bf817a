// A resource-only plug-in file for the plug-in menus: two acquire entries, an export
// entry and filters of the categories "B", "A", "B" and none, in that order; "Blur/B"
// takes B as its key and "Half\/Tone" shows its slash.

resource 'PIMI' (1) $"00000000";
resource "_8BAM" (1) $"00005363616E6E657200";
resource 'PIMI' (2) $"00000000";
resource "_8BAM" (2) $"000043616D65726100";
resource 'PIMI' (3) $"00000000";
resource "_8BEM" (3) $"0000576562204578706F727400";
resource 'PIMI' (4) $"030042000000000000000000";
resource "_8BFM" (4) $"0000426C75722F4200";
resource 'PIMI' (5) $"030041000000000000000000";
resource "_8BFM" (5) $"00005368617270656E00";
resource 'PIMI' (6) $"030042000000000000000000";
resource "_8BFM" (6) $"0000456D626F737300";
resource 'PIMI' (7) $"0300000000000000000000";
resource "_8BFM" (7) $"000048616C665C2F546F6E6500";
