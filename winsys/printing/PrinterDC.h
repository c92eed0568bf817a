#pragma once
#include "winsys/api/WinPrint.h"

// Internal to winsys: a DC of a printer driver, null when the device is no printer.
HDC CreatePrinterDC(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode);
