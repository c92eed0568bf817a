/*
 * Builds the program's list of font families and answers lookups by name or number. GetFontList
 * creates the list on first use, the platform's font services fill it, and then a default font is
 * chosen. A name lookup tries ever looser matches and ends at the current font, so its result
 * depends on currentFont_, an index into the list.
 */
#include "drawing2d/text/FontList.h"

#include <memory>

#include "drawing2d/text/FontServices.h"
#include "drawing2d/text/TextStyle.h"
#include "foundation/failure/Failure.h"
#include "foundation/resources/ResourceStrings.h"
#include "foundation/strings/FixedStrings.h"
#include "foundation/strings/RHeapString.h"

namespace {

constexpr int16_t kDefaultFontCandidates = 1512;
constexpr int16_t kFontListTexts = 1516;
constexpr int32_t kProgressSteps = 100;
constexpr int32_t kMatchedLetters = 4;

TTextStyle* Regular(TTextStyle* style) {
    // This changes the shared list entry itself: its flags move to the nearest variant and its
    // realised font is dropped.
    if (style != nullptr) style->SetStyleFlags(0);
    return style;
}

}  // namespace

bool gTypeManagerFontsAvailable = false;
bool gTrueTypeFontsAvailable = false;

void ReadFontTechnologies() {
    TFontServices* services = GetFontServices();
    gTypeManagerFontsAvailable = services != nullptr && services->IsTypeManagerInstalled();
    gTrueTypeFontsAvailable = true;
}

FontList::~FontList() {
    fonts_.DisposeAll([](void* style) { delete static_cast<TTextStyle*>(style); });
}

TTextStyle* FontList::GetFont(int32_t index) const {
    return static_cast<TTextStyle*>(fonts_.At(index));
}

void FontList::InsertFont(int32_t position, TTextStyle* style) {
    std::unique_ptr<TTextStyle> owned(style);
    // With five entries, positions 0 and 7 both become 6.
    if (position < 1 || position > Count()) position = Count() + 1;
    fonts_.InsertAt(position, style);
    // Ownership passes to the list only once the style is seen in its slot; otherwise owned
    // deletes it on the way out.
    if (fonts_.At(position) == style) owned.release();
}

TTextStyle* FontList::GetCurrentFont() {
    return Regular(GetFont(currentFont_));
}

TTextStyle* FontList::FindOrAddFont(const RString& name) {
    RString63 wanted(name);
    // Only one underscore goes, so "__A" is looked up as "_A".
    if (wanted.GetCharAt(0) == '_') wanted.Delete(1, 1);
    TTextStyle* found = FindByName(wanted);
    if (found == nullptr) {
        if (TFontServices* services = GetFontServices())
            found = services->ResolveFontName(*this, wanted);
    }
    // Reached when there are no services or they answer null. They try the current font
    // themselves, so this looser match does not override that choice.
    if (found == nullptr) found = FindByFirstLetters(wanted);
    if (found == nullptr) found = GetFont(currentFont_);
    return Regular(found);
}

TTextStyle* FontList::FindOrAddFontByText(const char* name) {
    return FindOrAddFont(RHeapString(name != nullptr ? name : ""));
}

TTextStyle* FontList::FindFontByNumber(int16_t number) {
    for (int32_t i = 1; i <= Count(); ++i) {
        if (GetFont(i)->GetFontNumber() == number) return Regular(GetFont(i));
    }
    return GetCurrentFont();
}

TTextStyle* FontList::FindByName(const RString& name) const {
    for (int32_t i = 1; i <= Count(); ++i) {
        if (EqualsIgnoringCase(GetFont(i)->GetFontName(), name)) return GetFont(i);
    }
    return nullptr;
}

// A family name shorter than four letters is too short to be told apart inside another
// name, so it never matches this way.
TTextStyle* FontList::FindByFirstLetters(const RString& name) const {
    for (int32_t i = 1; i <= Count(); ++i) {
        RString63 letters(GetFont(i)->GetFontName());
        if (letters.GetCharCount() < kMatchedLetters) continue;
        // Cuts the family name to its first four characters: "Garamond" has eight, so four are
        // deleted from position 5, leaving "Gara". The search then accepts that piece anywhere in
        // the wanted name, and the earliest entry wins.
        letters.Delete(kMatchedLetters + 1, letters.GetCharCount() - kMatchedLetters);
        if (name.Find(letters, 1) != 0) return GetFont(i);
    }
    return nullptr;
}

void FontList::Fill() {
    if (TFontServices* services = GetFontServices()) services->EnumerateFontFamilies(*this);
}

void FontList::ChooseDefaultFont() {
    // Must be cleared before the candidates are tried. FindOrAddFont falls back to the current
    // font, so an old index would make the first candidate seem to resolve whatever its name.
    currentFont_ = 0;
    if (Count() == 0) return;
    // A failure while reading or resolving candidates is swallowed and leads to the first entry,
    // as does running out of candidates.
    try {
        CatchFrame frame;
        for (int32_t index = 1;; ++index) {
            RString255 candidate;
            ReadResourceString(candidate, kDefaultFontCandidates, index);
            if (candidate.GetByteLength() == 0) break;
            if (TTextStyle* found = FindOrAddFont(candidate)) {
                currentFont_ = static_cast<int16_t>(fonts_.IndexOf(found));
                return;
            }
        }
    } catch (const FailureException&) {
    }
    currentFont_ = 1;
}

void BuildFontList(FontList& list) {
    ReadFontTechnologies();
    TFontListProgress* progress = GetFontListProgress();
    // Dropping the pointer skips Start, Update and Finish together, so the other task's progress
    // is left alone.
    if (progress != nullptr && progress->IsOtherTaskOpen()) progress = nullptr;
    if (progress != nullptr) {
        RString255 title;
        ReadResourceString(title, kFontListTexts, 1);
        progress->Start(kProgressSteps, title);
    }
    try {
        CatchFrame frame;
        if (progress != nullptr) progress->Update();
        list.Fill();
    } catch (const FailureException& failure) {
        // Closed before raising again, because the normal Finish below is not reached on this
        // path.
        if (progress != nullptr) progress->Finish();
        RaiseFailure(failure.code, failure.message);
        return;
    }
    if (progress != nullptr) progress->Finish();
    // Comes after the fill because currentFont_ is an index: a family inserted ahead of it would
    // make it name another entry.
    list.ChooseDefaultFont();
}

FontList& GetFontList() {
    static FontList* list = nullptr;
    if (list == nullptr) {
        // The pointer is set before the build, so a nested call during enumeration gets this same
        // list. If the build raises, later calls return the list as far as it was filled, without
        // building again.
        list = new FontList;
        BuildFontList(*list);
    }
    return *list;
}
