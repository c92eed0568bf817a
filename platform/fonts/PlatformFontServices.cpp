/*
 * Adapts the platform's free font functions to the TFontServices interface, so that text code
 * reaches them through the one object installed here.
 */
#include "platform/fonts/PlatformFontServices.h"

#include "drawing2d/text/FontServices.h"
#include "platform/fonts/FontFamilies.h"
#include "platform/fonts/GlyphOutlines.h"

namespace {

class PlatformFontServices : public TFontServices {
public:
    bool IsTypeManagerInstalled() override {
        NoteFontTechnologies();
        return IsTypeManagerUsable();
    }
    // The leading :: is needed: without it the name would find this method again and recurse
    // without end.
    void EnumerateFontFamilies(FontList& list) override { ::EnumerateFontFamilies(list); }
    void EnumerateFontVariants(TTextStyle& style) override { EnumerateFamilyVariants(style); }
    TTextStyle* ResolveFontName(FontList& list, const RString& name) override {
        return FindFamilyOfPostScriptName(list, name);
    }
    FixedVector2 TraceGlyphOutline(const TGlyphRecord& glyph, const TTextStyle& style,
                                   TPathCallbacks& path) override {
        return GetGlyphOutline(glyph, style, path);
    }
};

}  // namespace

void InstallPlatformFontServices() {
    // Static, because the installed pointer is used after this function returns.
    static PlatformFontServices services;
    InstallFontServices(&services);
}
