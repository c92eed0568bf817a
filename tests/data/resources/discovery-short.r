// A companion whose description ends before its fields do.
resource 'COMP' (500) $"7466616D 73687274 05 53686F7274"
