// Layouts of the movie resources.
include "types.r";

// Frame rates of a frame-rate pop-up, read by the pop-up whose item list has the same
// number: per item its text and its rate in frames per second.
type 'Xs2n' {
    array items: count16 {
        pstring text;
        int32 rate;
    }
}
