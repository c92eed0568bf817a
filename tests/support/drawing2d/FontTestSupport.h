/*
 * Stands in for the font platform and for the progress display while a font list is built, with
 * results a test sets beforehand and reads afterwards. Each fake installs itself on construction
 * and is then called back by the code under test. Families go into the list with their variants
 * either recorded at once or left for a later EnumerateFontVariants call, and the progress fake
 * logs its calls as strings.
 */
#pragma once
#include <string>
#include <vector>

#include "drawing2d/text/FontList.h"
#include "drawing2d/text/FontServices.h"
#include "drawing2d/text/GlyphRecord.h"
#include "drawing2d/text/TextStyle.h"
#include "foundation/failure/Failure.h"
#include "foundation/strings/FixedStrings.h"

namespace test_support {

// Font services over a fixed set of families, appended in the order given. A family's
// faces are a variant mask that is reported when its variants are enumerated, or recorded
// at once for a Type Manager family; the lowest variant becomes current.
class FakeFontServices : public TFontServices {
public:
    struct Family {
        const char* name;
        int16_t technology;
        int32_t faces;
    };

    // The destructor installs null, not what was installed before, so keep one such object alive
    // at a time.
    FakeFontServices() { InstallFontServices(this); }
    ~FakeFontServices() override { InstallFontServices(nullptr); }

    bool IsTypeManagerInstalled() override { return typeManager; }
    void EnumerateFontFamilies(FontList& list) override {
        for (size_t i = 0; i < families.size(); ++i) {
            // Raises before this family's style is allocated, with the earlier families already in
            // the list. 0 fails before the first family; -1, or an index past the end, never
            // fails.
            if (static_cast<int>(i) == failBefore) RaiseFailure(kFailOutOfMemory);
            const Family& family = families[i];
            auto* style = new TTextStyle;
            style->SetFontName(RString63(family.name));
            // Numbers follow the list's count, so in an empty list the first family gets 1.
            style->SetFontNumber(static_cast<int16_t>(list.Count() + 1));
            style->SetTechnology(family.technology);
            if (family.technology == TTextStyle::kTypeManager) AddFaces(*style, family.faces);
            list.InsertFont(list.Count() + 1, style);
            if (family.technology == TTextStyle::kTrueType)
                list.CountTrueTypeFamily();
            else
                list.CountTypeManagerFamily();
            list.CountFamilySeen();
        }
    }
    void EnumerateFontVariants(TTextStyle& style) override {
        ++variantEnumerations;
        for (const Family& family : families) {
            // Matches by name: an unknown name adds no faces, yet the call is still counted.
            if (style.GetFontName().GetBuffer() == std::string(family.name))
                AddFaces(style, family.faces);
        }
    }
    TTextStyle* ResolveFontName(FontList& list, const RString&) override {
        return list.GetCurrentFont();
    }
    FixedVector2 TraceGlyphOutline(const TGlyphRecord& glyph, const TTextStyle&,
                                   TPathCallbacks& path) override {
        // The character code becomes the raw x of the start point, so a test can tell which glyph
        // was traced: 'A' gives x = 65. The advance is 1.0.
        path.MoveTo(FixedVector2{glyph.characterCode, 0}, 0);
        path.ClosePath();
        return FixedVector2{0x10000, 0};
    }

    std::vector<Family> families;
    bool typeManager = false;
    int failBefore = -1;
    int variantEnumerations = 0;

private:
    // The first face found becomes current, as the platform's enumerations do.
    static void AddFaces(TTextStyle& style, int32_t faces) {
        // Counting down makes the lowest variant the last one set. For mask 0x3, variant 1 is
        // added and set, then variant 0, which stays current. An empty mask leaves the style as it
        // was.
        for (int16_t variant = 3; variant >= 0; --variant) {
            if (!(faces & (1 << variant))) continue;
            style.AddVariant(variant);
            style.SetStyleFlagsExact(variant);
        }
    }
};

// Records what the list's build shows as progress.
class FakeProgress : public TFontListProgress {
public:
    FakeProgress() { InstallFontListProgress(this); }
    ~FakeProgress() override { InstallFontListProgress(nullptr); }

    bool IsOtherTaskOpen() override { return otherTaskOpen; }
    void Start(int32_t steps, const RString& title) override {
        events.push_back("start " + std::to_string(steps) + " " + title.GetBuffer());
    }
    void Update() override { events.push_back("update"); }
    void Finish() override { events.push_back("finish"); }

    bool otherTaskOpen = false;
    std::vector<std::string> events;
};

}  // namespace test_support
