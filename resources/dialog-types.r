// Layouts of the dialog window, its behaviours and the dialog items beyond the buttons
// (types.r holds the rest); include after types.r.

// A dialog's behaviour: the behaviour's fields (its identifier must be 'dlog'), then
// whether it runs modally and the identifiers of the default and the cancel item.
type RDialogBehavior {
    code4 identifier = 'dlog';
    int8 enabled = 1;
    int32 idleFrequency = 0x7FFF;
    int8 modal = 1;
    code4 defaultItem = '    ';
    code4 cancelItem = '    ';
}

// Dims and undims views as radio buttons are chosen, by the 'DPND' resource numbered by
// the low 16 bits of its identifier.
type RAutoDimBehavior {
    code4 identifier;
    int8 enabled = 1;
    int32 idleFrequency = 0x7FFF;
}

// Each entry: choosing the radio 'controller' dims (mode 1) or undims (other modes) the
// view 'dependent'.
type 'DPND' {
    array entries {
        code4 controller;
        code4 dependent;
        int32 mode;
    }
}

// A pop-up menu: the control's record, the 'CMNU' of its items, reserved fields and its
// title (list -1: none).
type RPopupView : RControlFields {
    int16 menuID = -1;
    int16 reserved1 = 0;
    int16 reserved2 = 0;
    int8 reserved3 = 0;
    int16 reserved4 = 0;
    int8 reserved5 = 0;
    code4 reserved6 = '    ';
    int16 titleList = -1;
    int16 titleIndex = 0;
    array subviews: count16 {
        any view;
    } = {};
}

// Icons: whether it is drawn on the button face (RIcon only; small icons always are) and
// the icon's resource ID (0 none). Their sizes are pixels.
type RIcon : RControlFields {
    int8 onButtonFace = 1;
    int16 iconID = 0;
    array subviews: count16 {
        any view;
    } = {};
}

type RSmallIcon : RControlFields {
    int16 iconID = 0;
    array subviews: count16 {
        any view;
    } = {};
}

// A picture: its 'PICT' resource (-1 none). Template value 1 draws it over the view's
// erase colour.
type RPicture : RControlFields {
    int16 pictureID = -1;
    array subviews: count16 {
        any view;
    } = {};
}
