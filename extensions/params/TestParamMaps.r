// The all-types parameter maps of the stand-in components, in the order of
// TestParamValues.h, for the companion form ('pMAP' and 'PAMP').

resource 'pMAP' (128) {
    { 'long', 'long', 1, "Count" },
    { 'shrt', 'shrt', 0, "Steps" },
    { 'qfix', 'qfix', 1, "Amount" },
    { 'qf16', 'qf16', 1, "Scale" },
    { 'qfv2', 'qfv2', 0, "Offset" },
    { 'qfv3', 'qfv3', 1, "Position" },
    { 'dire', 'dire', 1, "Direction" },
    { 'colo', 'colo', 1, "Colour" },
    { 'ROTA', 'ROTA', 0, "Rotation" },
    { 'c255', 'c255', 0, "Title" },
    { 's255', 's255', 0, "Label" },
    { 'bool', 'bool', 1, "Enabled" },
    { 'cstr', 'cstr', 0, "Comment" },
    { 'str#', 'str#', 0, "Lines" },
    { 'mptr', 'mptr', 1, "Picture" },
    { 'mvtr', 'mvtr', 1, "Film" },
    { 'ptr ', 'ptr ', 0, "Private" },
}

resource 'PAMP' (129) {
    { 'long', 'long' }, { 'shrt', 'shrt' }, { 'qfix', 'qfix' }, { 'qf16', 'qf16' },
    { 'qfv2', 'qfv2' }, { 'qfv3', 'qfv3' }, { 'dire', 'dire' }, { 'colo', 'colo' },
    { 'ROTA', 'ROTA' }, { 'c255', 'c255' }, { 's255', 's255' }, { 'bool', 'bool' },
    { 'cstr', 'cstr' }, { 'str#', 'str#' }, { 'mptr', 'mptr' }, { 'mvtr', 'mvtr' },
    { 'ptr ', 'ptr ' },
}
