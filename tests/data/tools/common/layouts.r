type 'STR#' { array strings: count16 { pstring text; } }
