// The colour editors of the colour choosers.
include "slider-types.r";

resource 'STR#' (1701, "Colour channels") {
    /* 1 */ "&R",
    /* 2 */ "&G",
    /* 3 */ "&B",
    /* 4 */ "&C",
    /* 5 */ "&M",
    /* 6 */ "&Y",
    /* 7 */ "&K",
}

// The RGB editor: one slider over 0 .. 0xFFFF and one number of 0 .. 255 per channel.
resource 'View' (1701) {
    root = ByName { "TRGBEditor", RView {
        identifier = 'EDTC', location = {0, 0}, size = {84, 220},
        subviews = {
            ByCode { 'stat', RStaticText { location = {4, 0}, size = {16, 16}, textList = 1701, textIndex = 1 } },
            ByName { "TSlider", TSlider { identifier = 'R   ', location = {2, 18}, size = {20, 150}, maximum = 0xFFFF } },
            ByName { "TVNumberText", REditNumber {
                identifier = 'RTXT', location = {2, 172}, size = {20, 44}, templateValue = 1,
                maximumLength = 3, maximum = 255,
            } },
            ByCode { 'stat', RStaticText { location = {32, 0}, size = {16, 16}, textList = 1701, textIndex = 2 } },
            ByName { "TSlider", TSlider { identifier = 'G   ', location = {30, 18}, size = {20, 150}, maximum = 0xFFFF } },
            ByName { "TVNumberText", REditNumber {
                identifier = 'GTXT', location = {30, 172}, size = {20, 44}, templateValue = 1,
                maximumLength = 3, maximum = 255,
            } },
            ByCode { 'stat', RStaticText { location = {60, 0}, size = {16, 16}, textList = 1701, textIndex = 3 } },
            ByName { "TSlider", TSlider { identifier = 'B   ', location = {58, 18}, size = {20, 150}, maximum = 0xFFFF } },
            ByName { "TVNumberText", REditNumber {
                identifier = 'BTXT', location = {58, 172}, size = {20, 44}, templateValue = 1,
                maximumLength = 3, maximum = 255,
            } },
        },
    } },
}

// The CMYK editor: sliders over 0 .. 0xFFFF and percentages of 0 .. 100.
resource 'View' (1702) {
    root = ByName { "TCMYKEditor", RView {
        identifier = 'EDTC', location = {0, 0}, size = {112, 220},
        subviews = {
            ByCode { 'stat', RStaticText { location = {4, 0}, size = {16, 16}, textList = 1701, textIndex = 4 } },
            ByName { "TSlider", TSlider { identifier = 'C   ', location = {2, 18}, size = {20, 150}, maximum = 0xFFFF } },
            ByName { "TVNumberText", REditNumber {
                identifier = 'CTXT', location = {2, 172}, size = {20, 44}, templateValue = 1,
                maximumLength = 3, maximum = 100,
            } },
            ByCode { 'stat', RStaticText { location = {32, 0}, size = {16, 16}, textList = 1701, textIndex = 5 } },
            ByName { "TSlider", TSlider { identifier = 'M   ', location = {30, 18}, size = {20, 150}, maximum = 0xFFFF } },
            ByName { "TVNumberText", REditNumber {
                identifier = 'MTXT', location = {30, 172}, size = {20, 44}, templateValue = 1,
                maximumLength = 3, maximum = 100,
            } },
            ByCode { 'stat', RStaticText { location = {60, 0}, size = {16, 16}, textList = 1701, textIndex = 6 } },
            ByName { "TSlider", TSlider { identifier = 'Y   ', location = {58, 18}, size = {20, 150}, maximum = 0xFFFF } },
            ByName { "TVNumberText", REditNumber {
                identifier = 'YTXT', location = {58, 172}, size = {20, 44}, templateValue = 1,
                maximumLength = 3, maximum = 100,
            } },
            ByCode { 'stat', RStaticText { location = {88, 0}, size = {16, 16}, textList = 1701, textIndex = 7 } },
            ByName { "TSlider", TSlider { identifier = 'K   ', location = {86, 18}, size = {20, 150}, maximum = 0xFFFF } },
            ByName { "TVNumberText", REditNumber {
                identifier = 'KTXT', location = {86, 172}, size = {20, 44}, templateValue = 1,
                maximumLength = 3, maximum = 100,
            } },
        },
    } },
}
