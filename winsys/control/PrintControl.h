#pragma once
#include <functional>
#include <string>
#include <vector>

#include "winsys/api/WinPrint.h"

// How tests drive printing. The printers, their resolutions and the output folder are
// WIN.INI settings (WriteProfileStringA: [windows] "device", [devices], [<printer>]
// "Resolution", [winsys] "PrintFolder").

// Answers of the coming print dialogs, first in first out. Each runs while its dialog is
// up, with the dialog window (it may choose a printer by setting cmb4's text and sending
// CBN_SELENDOK, or send commands), and answers whether the user confirmed. With no answer
// queued a dialog is cancelled.
void QueuePrintDialogAnswer(std::function<bool(HWND dialog)> answer);
int ShownPrintDialogCount();

// Adds a printer of the pass-through driver "WINSYSPS", which supports EPSPRINTING and
// records the blocks that PASSTHROUGH hands it (without their count word).
void InstallPassThroughPrinter(const std::string& name);
const std::vector<std::vector<BYTE>>& RecordedPassThroughBlocks();
