// The failure alerts, one per set of texts present: ^2 the message (the command or what
// was being done), ^0 the explanation (what went wrong), ^1 the recovery (what to do).
// Item 1 is OK. Alert 187 shows one general message. Alert 182 also shows ^0: a failure
// that names it shows its code there.

include "types.r";

resource 'ALRT' (180, "Message, explanation and recovery") { {0, 0, 170, 400}, 180 }
resource 'DITL' (180) {
    {bounds = {138, 310, 158, 390}, kind = 4, text = "OK"},
    {bounds = {10, 20, 40, 390}, kind = 8, text = "^2"},
    {bounds = {46, 20, 90, 390}, kind = 8, text = "^0"},
    {bounds = {94, 20, 132, 390}, kind = 8, text = "^1"},
}

resource 'ALRT' (181, "Message and explanation") { {0, 0, 130, 400}, 181 }
resource 'DITL' (181) {
    {bounds = {98, 310, 118, 390}, kind = 4, text = "OK"},
    {bounds = {10, 20, 40, 390}, kind = 8, text = "^2"},
    {bounds = {46, 20, 90, 390}, kind = 8, text = "^0"},
}

resource 'ALRT' (182, "Message") { {0, 0, 100, 400}, 182 }
resource 'DITL' (182) {
    {bounds = {68, 310, 88, 390}, kind = 4, text = "OK"},
    {bounds = {10, 20, 40, 390}, kind = 8, text = "^2"},
    {bounds = {40, 20, 60, 390}, kind = 8, text = "^0"},
}

resource 'ALRT' (183, "No texts") { {0, 0, 100, 400}, 183 }
resource 'DITL' (183) {
    {bounds = {68, 310, 88, 390}, kind = 4, text = "OK"},
    {bounds = {10, 20, 60, 390}, kind = 8,
     text = "The operation could not be completed because of a problem. ^1"},
}

resource 'ALRT' (184, "Explanation and recovery") { {0, 0, 130, 400}, 184 }
resource 'DITL' (184) {
    {bounds = {98, 310, 118, 390}, kind = 4, text = "OK"},
    {bounds = {10, 20, 50, 390}, kind = 8, text = "^0"},
    {bounds = {54, 20, 92, 390}, kind = 8, text = "^1"},
}

resource 'ALRT' (185, "Explanation") { {0, 0, 100, 400}, 185 }
resource 'DITL' (185) {
    {bounds = {68, 310, 88, 390}, kind = 4, text = "OK"},
    {bounds = {10, 20, 60, 390}, kind = 8, text = "^0"},
}

resource 'ALRT' (187, "General message") { {0, 0, 100, 400}, 187 }
resource 'DITL' (187) {
    {bounds = {68, 310, 88, 390}, kind = 4, text = "OK"},
    {bounds = {10, 20, 60, 390}, kind = 8, text = "^0"},
}
