// Layouts of wizard resources and of the wizard's views.

include "types.r";

// A step list: per step its page ('CHOI' or 'MWDG' of that ID; 0 skips the step) and one
// entry per choice of the page (data pages use the first): two results handed to the
// history and the step list the choice opens (0 none).
type 'MWPG' {
    array steps: count16 {
        int16 page;
        array entries: count16 {
            int16 resultA = 0;
            int16 resultB = 0;
            int16 subSequence = 0;
        }
    }
}

// A page of pictures to choose from: its texts, the 'View' template of the cell that
// shows one choice, and per choice its name, 'PICT' and description.
type 'CHOI' {
    pstring title;
    pstring explanation;
    pstring question;
    int16 cellTemplate;
    array choices: count16 {
        pstring name;
        int16 picture;
        pstring description = "";
    }
}

// A page of fields: its texts and per field its kind ('edit', 'fixe', 'nmbr', 'pict' or
// 'unit'), label, text, suffix and value with its limits. 'nmbr' values are integers,
// 'fixe' and 'unit' values 16.16; a 'pict' field shows the 'PICT' its value names.
type 'MWDG' {
    pstring title;
    pstring explanation;
    pstring question;
    array items: count16 {
        code4 kind;
        pstring label = "";
        pstring text = "";
        pstring suffix = "";
        int32 value = 0;
        int32 minimum = 0;
        int32 maximum = 0;
    }
}

// The text a page's more-information button shows, as it stands.
type 'MORE' {
    bytes text;
}

// The grid of a choice page: a table whose cells the wizard lays out itself.
type TWizardGridView : RTableFields {
    array subviews: count16 {
        any view;
    } = {};
}

// The view that shows one choice: its picture 'PREV', name 'TITL' and description 'HELP'.
type TWizardCell : RViewFields {
    array subviews: count16 {
        any view;
    } = {};
}

// A long text, wrapped at its control insets.
type RTextPanel : RControlFields {
    array subviews: count16 {
        any view;
    } = {};
}

// A page's more-information part: its button 'More' opens the text's window.
type RWizardMoreInfo : RViewFields {
    array subviews: count16 {
        any view;
    } = {};
}
