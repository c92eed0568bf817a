// A second resource file for the view server's file-switching calls.

include "../../../resources/types.r";

type TTestWindow : RViewFields {
    code4 target = '    ';
    array subviews: count16 {
        any view;
    } = {};
}

resource 'View' (200) {
    root = ByName { "TTestWindow", TTestWindow { location = {0, 0}, size = {30, 40} } },
}

resource 'View' (201) {
    root = ByName { "RView", RView { identifier = 'OTHR', location = {0, 0}, size = {8, 9} } },
}
