#pragma once
#include <cstdint>

#include "drawing2d/shapes/T2DGroup.h"
#include "drawing2d/text/GlyphRecord.h"

class T2DTextRun;

// One character of a text run: its outline as child paths (a compound path, type 1, when
// it has more than one), traced from the run's font by the font services. Drawn into a
// port it sends only its record; its paths reach a port through DrawMapped and
// DrawTransformed.
class T2DGlyph : public T2DGroup {
public:
    // Not traced yet.
    T2DGlyph(T2DTextRun* owner, const TGlyphRecord& record);

    // Without owner and without tracing: the copied paths are the outline.
    T2DShape* Clone() const override;
    void Draw(TDrawingPort& port) override;
    int16_t GetKind() const override { return kGlyphKind; }

    // Control codes and line ends have no outline. Fails with -1 without an owner run.
    static bool HasOutline(uint16_t code);
    void BuildOutline();

    const TGlyphRecord& GetRecord() const { return record_; }
    uint16_t GetCharacterCode() const { return record_.characterCode; }
    const FixedVector2& GetAdvance() const { return advance_; }
    T2DTextRun* GetOwner() const { return owner_; }
    void SetOwner(T2DTextRun* owner) { owner_ = owner; }

private:
    T2DTextRun* owner_;
    FixedVector2 advance_{0, 0};
    TGlyphRecord record_;
};
