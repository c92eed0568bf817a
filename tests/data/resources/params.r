// The stand-in components' parameters that have a stored form: the all-types map
// without its opaque pointer, which is last, so the offsets stay those of the buffer.

include "../../../resources/component-types.r";

resource 'pMAP' (140) {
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
}
