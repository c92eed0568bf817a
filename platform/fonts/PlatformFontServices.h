#pragma once

// Installs the platform's fonts as the font services of text styles and the font list:
// the screen's families, their faces and their glyph outlines. Done once at start-up,
// before the font list is first used.
void InstallPlatformFontServices();
