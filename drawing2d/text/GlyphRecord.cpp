/*
 * Passes the tracing of a character to the installed font services, with a zero advance as the
 * fallback.
 */
#include "drawing2d/text/GlyphRecord.h"

#include "drawing2d/text/FontServices.h"

FixedVector2 TGlyphRecord::GetOutline(const TTextStyle& style, TPathCallbacks& path) const {
    TFontServices* services = GetFontServices();
    if (services == nullptr) return FixedVector2{};
    return services->TraceGlyphOutline(*this, style, path);
}
