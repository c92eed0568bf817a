#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialogs/DialogResources.h"
#include "winsys/api/WinMemory.h"

// The Win32 dialog template (DLGTEMPLATE and its items) of a dialog description, written
// byte by byte: numbers little-endian, texts UTF-16 from the program's code page, every
// item on a 4-byte boundary. Positions are pixels turned into dialog units.

struct TemplateMetrics {
    int baseX = 8;  // dialog base units
    int baseY = 16;
    int screenWidth = 1024;
    int screenHeight = 768;
    int buttonWidth = 64;  // the size push buttons get, pixels, centred in their rectangle
    int buttonHeight = 20;
    std::string applicationName;  // the title of a dialog without one
};

// Where the bytes go: `Append` adds zeroed bytes at the end and answers where they start
// (null when there is no room); `Size` counts what was appended.
class TemplateSink {
public:
    virtual ~TemplateSink() = default;
    virtual uint8_t* Append(size_t bytes) = 0;
    virtual size_t Size() const = 0;
};

// Writes the whole template; false when the sink runs out of room or the dialog has more
// items than a template can count (65535).
bool WriteDialogTemplate(const DialogDescription& dialog, const TemplateMetrics& metrics,
                         TemplateSink& sink);

// The template in a moveable global block grown item by item, unlocked; null (with the
// block freed) when memory runs out or there are too many items. *size gets its size.
HGLOBAL BuildDialogTemplate(const DialogDescription& dialog, const TemplateMetrics& metrics,
                            size_t* size);
