#pragma once
#include <cstdint>

#include "foundation/geometry/FixedVector.h"

class FontList;
class RString;
class TGlyphRecord;
class TPathCallbacks;
class TTextStyle;

// What the font list and text styles need of the platform's fonts. The platform's font
// unit installs its services at start-up (tests install their own); without them the
// list stays empty, variants stay unknown and glyphs have no outline.
class TFontServices {
public:
    virtual ~TFontServices() = default;
    // Whether Type 1 fonts through the Type Manager can be offered.
    virtual bool IsTypeManagerInstalled() = 0;
    // Adds one style per installed family (FontList::InsertFont, in name order) and counts
    // the families of each kind.
    virtual void EnumerateFontFamilies(FontList& list) = 0;
    // Records each face of the style's family (TTextStyle::AddVariant) and makes the first
    // one found current.
    virtual void EnumerateFontVariants(TTextStyle& style) = 0;
    // A name the list did not hold: the family of its part before the first '-', else the
    // list's current font; null when that gives nothing.
    virtual TTextStyle* ResolveFontName(FontList& list, const RString& name) = 0;
    // Traces the glyph's character in the style's font at its size; answers the advance.
    virtual FixedVector2 TraceGlyphOutline(const TGlyphRecord& glyph, const TTextStyle& style,
                                           TPathCallbacks& path) = 0;
};

// Null removes them. The services are not owned.
void InstallFontServices(TFontServices* services);
TFontServices* GetFontServices();

// The progress a long font enumeration shows; the framework installs it. Start is skipped
// while another task (the 2D import's) shows its own progress.
class TFontListProgress {
public:
    virtual ~TFontListProgress() = default;
    virtual bool IsOtherTaskOpen() = 0;
    virtual void Start(int32_t steps, const RString& title) = 0;
    virtual void Update() = 0;
    virtual void Finish() = 0;
};

void InstallFontListProgress(TFontListProgress* progress);
TFontListProgress* GetFontListProgress();
