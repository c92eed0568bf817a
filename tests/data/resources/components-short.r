// Resources cut short: a version text whose length runs past the end, and a module record
// of fewer than its 450 bytes.
resource 'vers' (1) $"01000000 0000 05 312E30"
resource 'Modu' (133) $"6D6F6475 73686F72"
