// The all-types parameter maps of the stand-in components, in the order of
// TestParamValues.h, for the companion form ('pMAP' and 'PAMP').

resource 'pMAP' (128) {
    { 'lng ', 'long', 1, "Count" },
    { 'shr ', 'shrt', 0, "Steps" },
    { 'fix ', 'qfix', 1, "Amount" },
    { 'f16 ', 'qf16', 1, "Scale" },
    { 'vec2', 'qfv2', 0, "Offset" },
    { 'vec3', 'qfv3', 1, "Position" },
    { 'dir ', 'dire', 1, "Direction" },
    { 'colr', 'colo', 1, "Colour" },
    { 'rota', 'ROTA', 0, "Rotation" },
    { 'titl', 'c255', 0, "Title" },
    { 'labl', 's255', 0, "Label" },
    { 'flag', 'bool', 1, "Enabled" },
    { 'comm', 'cstr', 0, "Comment" },
    { 'line', 'str#', 0, "Lines" },
    { 'pict', 'mptr', 1, "Picture" },
    { 'film', 'mvtr', 1, "Film" },
    { 'priv', 'ptr ', 0, "Private" },
}

resource 'PAMP' (129) {
    { 'lng ', 'long' }, { 'shr ', 'shrt' }, { 'fix ', 'qfix' }, { 'f16 ', 'qf16' },
    { 'vec2', 'qfv2' }, { 'vec3', 'qfv3' }, { 'dir ', 'dire' }, { 'colr', 'colo' },
    { 'rota', 'ROTA' }, { 'titl', 'c255' }, { 'labl', 's255' }, { 'flag', 'bool' },
    { 'comm', 'cstr' }, { 'line', 'str#' }, { 'pict', 'mptr' }, { 'film', 'mvtr' },
    { 'priv', 'ptr ' },
}
