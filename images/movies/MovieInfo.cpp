/*
 * Turns a movie's properties into short texts and puts them into the static text views found under
 * a given root view. Each text is read from the movie at the moment of the call, so a later change
 * of the movie needs another call. The wording around the numbers comes from string resources.
 */
#include "foundation/resources/ResourceStrings.h"
#include "foundation/utilities/PathAbbreviation.h"
#include "foundation/utilities/ValueRecords.h"
#include "framework/dialogitems/RStaticText.h"
#include "images/movies/MovieReference.h"

namespace {

constexpr int16_t kMovieTexts = 6502;
constexpr int16_t kBetweenSizesItem = 2;
constexpr int16_t kAfterDurationItem = 7;
constexpr int16_t kCurrentTimeItem = 8;
constexpr int16_t kAfterRateItem = 10;
constexpr int16_t kDepthNames = 6102;
constexpr int32_t kShownPathLength = 30;

// Item 1 + the smallest c with 2^c >= depth, at most 6.
int16_t DepthNameItem(int32_t depth) {
    // Depth 8 stops at c = 3 and gives item 4. Depth 24 runs to the limit c = 5 and gives item 6,
    // and a depth of 0 or 1 gives item 1.
    int16_t c = 0;
    while (c < 5 && (int32_t{1} << c) < depth) ++c;
    return static_cast<int16_t>(1 + c);
}

RString255 Number(int32_t value) {
    RString255 text;
    text.SetLong(value);
    return text;
}

RString255 ListItem(int16_t list, int16_t item) {
    RString255 text;
    ReadResourceString(text, list, item);
    return text;
}

// The array type takes four characters and the closing zero, so a literal of another length does
// not compile.
void SetField(RView& root, const char (&identifier)[5], const RString& text) {
    if (auto* field = dynamic_cast<RStaticText*>(root.FindSubview(FourCharCode(identifier))))
        field->SetText(text, true);
}

}  // namespace

void FillMovieInfo(TMovieReference& movie, RView& view) {
    RString255 size = Number(movie.GetWidth());
    size.Append(ListItem(kMovieTexts, kBetweenSizesItem));
    size.Append(Number(movie.GetHeight()));
    SetField(view, "SIZE", size);

    RString255 path;
    movie.GetPath(path);
    AbbreviatePath(path, kShownPathLength, true);
    SetField(view, "NAME", path);

    SetField(view, "DPTH", ListItem(kDepthNames, DepthNameItem(movie.GetDepth())));

    // Subtracting as doubles keeps far apart times from overflowing 32 bits. Times 0 to 2500 at
    // scale 1000 give 2.5.
    const double span = static_cast<double>(movie.GetEndTime()) - movie.GetStartTime();
    RString255 duration;
    duration.SetDouble(movie.GetTimeScale() != 0 ? span / movie.GetTimeScale() : 0.0);
    duration.Append(ListItem(kMovieTexts, kAfterDurationItem));
    SetField(view, "DURA", duration);

    RString255 rate = Number(movie.GetFrameRate());
    rate.Append(ListItem(kMovieTexts, kAfterRateItem));
    SetField(view, "RATE", rate);

    SetField(view, "ENDT", Number(movie.FrameNumberAt(movie.GetEndTime())));
    SetField(view, "STRT", Number(1));
    SetField(view, "CURT", ListItem(kMovieTexts, kCurrentTimeItem));
}
