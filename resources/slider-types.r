// Layouts of the sliders, value sliders, colour views and measuring units.
include "types.r";

// A slider: the static text's record (its text is the value text's pattern, with "^",
// "*" or "~" where the value goes), six ignored bytes, then the initial value, the
// minimum and the maximum. A template value other than 0 is the slider's kind and takes
// the text from item 1 of the 'STR#' list with that number instead.
type TSliderFields : RStaticTextFields {
    int16 unused1 = 0;
    int32 unused2 = 0;
    int32 value = 0;
    int32 minimum = 0;
    int32 maximum = 0;
}

type TSlider : TSliderFields {
    array subviews: count16 {
        any view;
    } = {};
}

// A fixed-point number field: the number field's record with the value and the range as
// 16.16 values.
type TFixedNumberText : REditTextFields {
    fixed value = 0;
    fixed minimum = -32767.0;
    fixed maximum = 32767.0;
    array subviews: count16 {
        any view;
    } = {};
}

// The size of a 2D measuring unit (unit item n in 'MEAS' n - 1): internal units per
// displayed unit, 16.16.
type 'MEAS' {
    fixed factor;
}

// The size of a 3D measuring unit (unit item n in 'ME3D' n - 1), as a single float.
type 'ME3D' {
    float32 factor;
}
