#pragma once
#include <string>
#include <vector>

#include "winsys/api/Windows.h"

// Small controls that answer the dialog manager as the system's would, registered as
// global classes: "TestLabel" (a static), "TestEdit" (takes characters, records the
// selections it is given), "TestRadio" (a radio button that checks itself when clicked)
// and "TestButton" (a push button, the default one with BS_DEFPUSHBUTTON).
void RegisterStandInControls();

// What the stand-ins did, in order: "select:<text>", "click:<text>", "style:<text>=<n>".
std::vector<std::string>& StandInLog();

// A dialog template written into memory as an application would build one.
class TemplateBuilder {
public:
    TemplateBuilder(DWORD style, short x, short y, short cx, short cy, const std::string& title,
                    WORD pointSize = 0, const std::string& typeface = "");
    TemplateBuilder& Item(DWORD style, short x, short y, short cx, short cy, WORD id,
                          const std::string& className, const std::string& title);
    TemplateBuilder& Item(DWORD style, short x, short y, short cx, short cy, WORD id,
                          WORD classOrdinal, const std::string& title);
    const DLGTEMPLATE* Template() const {
        return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data());
    }
    const std::vector<BYTE>& Bytes() const { return bytes_; }

private:
    void Word(WORD value);
    void Dword(DWORD value);
    void Text(const std::string& text);
    void ItemHeader(DWORD style, short x, short y, short cx, short cy, WORD id);
    void ItemEnd(const std::string& title);

    std::vector<BYTE> bytes_;
};
