// View templates of the view framework's tests.

include "../../../resources/types.r";

// A test window: the view record, then the identifier of the subview that becomes its
// target.
type TTestWindow : RViewFields {
    code4 target = '    ';
    array subviews: count16 {
        any view;
    } = {};
}

// Views by class name and by both class codes; the unregistered one between them is left
// out. The count says 3, but one root is read.
resource 'View' (100) {
    count = 3,
    root = ByName { "RView", RView {
        identifier = 'ROOT', location = {0, 0}, size = {100, 200},
        subviews = {
            ByName { "rview", RView { identifier = 'NAME', location = {10, 10}, size = {20, 30} } },
            ByName { "TNoSuchView", RView {
                identifier = 'LOST', location = {0, 0}, size = {5, 5},
                subviews = { ByName { "RView", RView { identifier = 'DEEP',
                                                         location = {0, 0}, size = {1, 1} } } },
            } },
            ByCode { 'view', RView { identifier = 'CODE', location = {40, 10}, size = {20, 30},
                                     cursor = 1, contextMenu = 300, helpID = 77 } },
            ByCode { 'dflt', RView { identifier = 'DFLT', location = {70, 10}, size = {20, 30},
                                     cursor = 4 } },
        },
    } },
}

// An unregistered root.
resource 'View' (101) {
    root = ByName { "TNoSuchView", RView { location = {0, 0}, size = {10, 10} } },
}

// Dialog units: the corner rule.
resource 'View' (102) {
    root = ByName { "RView", RView { location = {7, 3}, size = {9, 9} } },
}

// An include view standing in for template 104, 5 down and 6 right of its place.
resource 'View' (103) {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {200, 300},
        subviews = {
            ByCode { 'inc@', RIncludeView { identifier = 'INCV', location = {20, 30},
                                            size = {1, 1}, templateID = 104, offset = {5, 6} } },
        },
    } },
}

resource 'View' (104) {
    root = ByName { "RView", RView {
        identifier = 'INRT', location = {0, 0}, size = {40, 50}, vDeterminer = 2,
        hDeterminer = 5,
        subviews = { ByName { "RView", RView { identifier = 'LEAF', location = {1, 2},
                                                size = {3, 4} } } },
    } },
}

// An include view that includes itself.
resource 'View' (105) {
    root = ByName { "RIncludeView", RIncludeView { location = {0, 0}, size = {10, 10},
                                                   templateID = 105 } },
}

// Drawer lists: shared drawers by back reference (5 is none), a frame drawer read here and
// referred back to at another position, and the main drawer twice at one position.
resource 'View' (106) {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {50, 50},
        drawers = ByName { "RDrawerList", RDrawerList { entries = {
            { 64, ObjectRef { 2 } },
            { 64, ObjectRef { 2 } },
            { 10, ObjectRef { 3 } },
            { 20, ObjectRef { 5 } },
            { 95, ByCode { 'fram', RDrawer {} } },
            { 96, ObjectRef { 8 } },
            { 100, NoObject {} },
        } } },
    } },
}

// 'prnt' names a class that nothing registers.
resource 'View' (107) {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {50, 50},
        drawers = ByName { "TAdornerList", RDrawerList { entries = {
            { 95, ByCode { 'fram', RDrawer {} } },
            { 96, ByCode { 'prnt', RDrawer {} } },
        } } },
    } },
}

// A back reference beyond the drawers this list read.
resource 'View' (108) {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {50, 50},
        drawers = ByName { "RDrawerList", RDrawerList { entries = {
            { 95, ByCode { 'fram', RDrawer {} } },
            { 96, ObjectRef { 9 } },
        } } },
    } },
}

// A texture whose picture is missing.
resource 'View' (109) {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {50, 50},
        drawers = ByName { "RDrawerList", RDrawerList { entries = {
            { 95, ByName { "RTextureDrawer", RTextureDrawer { 9999 } } },
        } } },
    } },
}

// A window whose target is its subview 'TARG'.
resource 'View' (110) {
    root = ByName { "TTestWindow", TTestWindow {
        location = {0, 0}, size = {100, 100}, target = 'TARG',
        subviews = {
            ByName { "RView", RView { identifier = 'TARG', location = {0, 0}, size = {5, 5} } },
        },
    } },
}

// A window whose target names no subview.
resource 'View' (111) {
    root = ByName { "TTestWindow", TTestWindow { location = {0, 0}, size = {10, 10},
                                                 target = 'NONE' } },
}

// A view that refers back to its own superview as a subview, and two objects that are not
// views among its subviews.
resource 'View' (112) {
    root = ByName { "RView", RView {
        identifier = 'ROOT', location = {0, 0}, size = {10, 10},
        subviews = {
            ObjectRef { 1 },
            ByName { "RDrawerList", RDrawerList { entries = {} } },
            ByName { "RView", RView { identifier = 'KEPT', location = {0, 0}, size = {1, 1} } },
        },
    } },
}

// A subtree that fails half-way: the views read before the failure go with it.
resource 'View' (113) {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {10, 10},
        subviews = {
            ByName { "RView", RView { location = {0, 0}, size = {1, 1}, subviews = {
                ByName { "RView", RView { location = {0, 0}, size = {1, 1} } } } } },
            ByName { "RView", RView { location = {0, 0}, size = {1, 1},
                drawers = ByName { "RDrawerList", RDrawerList { entries = {
                    { 95, ByCode { 'fram', RDrawer {} } },
                    { 96, ByCode { 'prnt', RDrawer {} } },
                } } } } },
        },
    } },
}

// Includes that multiply: eight of 115, each eight of 116, and so on, 8^5 views in all.
resource 'View' (114) {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {10, 10},
        subviews = {
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 115 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 115 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 115 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 115 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 115 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 115 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 115 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 115 } },
        },
    } },
}

resource 'View' (115) {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {10, 10},
        subviews = {
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 116 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 116 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 116 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 116 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 116 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 116 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 116 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 116 } },
        },
    } },
}

resource 'View' (116) {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {10, 10},
        subviews = {
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 117 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 117 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 117 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 117 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 117 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 117 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 117 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 117 } },
        },
    } },
}

resource 'View' (117) {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {10, 10},
        subviews = {
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 118 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 118 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 118 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 118 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 118 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 118 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 118 } },
            ByCode { 'inc@', RIncludeView { location = {0, 0}, size = {1, 1}, templateID = 118 } },
        },
    } },
}

resource 'View' (118) {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {10, 10},
        subviews = {
            ByName { "RView", RView { location = {0, 0}, size = {1, 1} } },
            ByName { "RView", RView { location = {0, 0}, size = {1, 1} } },
            ByName { "RView", RView { location = {0, 0}, size = {1, 1} } },
            ByName { "RView", RView { location = {0, 0}, size = {1, 1} } },
            ByName { "RView", RView { location = {0, 0}, size = {1, 1} } },
            ByName { "RView", RView { location = {0, 0}, size = {1, 1} } },
            ByName { "RView", RView { location = {0, 0}, size = {1, 1} } },
            ByName { "RView", RView { location = {0, 0}, size = {1, 1} } },
        },
    } },
}

// The context menu of view 'CODE' of template 100.
resource 'CMNU' (300) {
    menuID = 300,
    title = "Context",
    items = {
        { "First", command = 4242 },
    },
}

// The default colours of 8-bit images, which the icon cache needs before it draws.
resource 'clut' (8) {
    entries = {
        {0, 65535, 65535, 65535},
        {5, 0, 0, 65535},
        {9, 65535, 0, 0},
    }
}

// A text list and a text table read from a template. The list's rows of height 0 take
// the line height of its style 700 plus the gap; its one column of width 0 the view's.
resource 'View' (700) {
    root = ByName { "RView", RView {
        location = {0, 0}, size = {200, 200},
        subviews = {
            ByCode { 'lstg', RTextListView {
                identifier = 'LIST', location = {0, 0}, size = {100, 80},
                rows = 4, columns = 1, rowHeight = 0, columnWidth = 0, verticalGap = 3,
                singleCell = 0, textStyle = 700,
            } },
            ByName { "RTextTableView", RTextTableView {
                identifier = 'GRID', location = {0, 100}, size = {60, 90},
                rows = 3, columns = 2, rowHeight = 20, columnWidth = 45, horizontalGap = 5,
                rowLines = 1, columnLines = 1, singleCell = 1,
            } },
            ByCode { 'grid', RTableView {
                identifier = 'BARE', location = {120, 0}, size = {10, 10},
                rows = 2, columns = 2, rowHeight = 5, columnWidth = 5,
            } },
        },
    } },
}

// Plain 10-point "A" (the interface font).
resource 'TxSt' (700)
    $"00 00 00 0A 00 00 00 00 00 00 01 41"
