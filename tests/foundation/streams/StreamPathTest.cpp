/*
 * Checks that a path can be stored relative to a base file and resolved back, and checks a few
 * small text helpers. A relative form starts with ':', each further ':' at the start climbs one
 * folder, and later ones separate names. The last component of the base is a file name and does
 * not count as a folder. A path that shares no start with the base is kept whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/streams/RelativePath.h"
#include "foundation/strings/CText.h"
#include "tests/support/foundation/StringTestSupport.h"

using test_support::RaisedCode;

namespace {

std::string Relative(const char* path, const char* base, char separator = kDrivePathSeparator) {
    char result[kPathLimit + 1];
    MakeRelativePath(path, result, base, separator);
    return result;
}

std::string Resolved(const char* text, const char* base, char separator = kDrivePathSeparator) {
    char result[kPathLimit + 1];
    ResolveRelativePath(text, result, base, separator);
    return result;
}

}  // namespace

TEST(StreamPath, RelativeFormsAndBack) {
    struct Case {
        const char* path;
        const char* relative;
        const char* back;  // the shared part in the base's letter case
    };
    const char* base = "C:\\A\\B\\scene";
    // The folder of the base is C:\A\B. "::tex:t.bmp" climbs once to C:\A and then goes down into
    // tex, and ":::x.bmp" climbs twice to C:\. The folder C:\A\B itself is stored as an entry of
    // its parent, "::B". Letter case is ignored when comparing, so the shared part returns in the
    // spelling of the base.
    const Case cases[] = {
        {"C:\\A\\tex\\t.bmp", "::tex:t.bmp", "C:\\A\\tex\\t.bmp"},
        {"C:\\A\\B\\t.bmp", ":t.bmp", "C:\\A\\B\\t.bmp"},
        {"c:\\a\\b\\sub\\t.bmp", ":sub:t.bmp", "C:\\A\\B\\sub\\t.bmp"},
        {"C:\\x.bmp", ":::x.bmp", "C:\\x.bmp"},
        {"C:\\A\\B", "::B", "C:\\A\\B"},
        {"D:\\A\\B\\t.bmp", "D:\\A\\B\\t.bmp", "D:\\A\\B\\t.bmp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Relative(c.path, base), c.relative) << c.path;
        EXPECT_EQ(Resolved(c.relative, base), c.back) << c.relative;
    }
    // Both slashes also count as separators inside a relative text and come back as the separator
    // of the base.
    EXPECT_EQ(Resolved(":a/b\\c", base), "C:\\A\\B\\a\\b\\c");
}

// A doubled ':' reads as a climb, so empty components must not reach the relative form.
TEST(StreamPath, EmptyComponentsStillResolveBack) {
    struct Case {
        const char* path;
        const char* base;
        const char* relative;
        const char* back;
    };
    // An empty component in the base takes a climb of its own: from /home/u//b.scn, ":::x.png"
    // leaves first the empty component and then u. In ":x::c.png" the doubled ':' follows a name,
    // so it comes back as "//" and does not climb.
    const Case cases[] = {
        // Once stored as ":::::p:A.png", which climbs above the base.
        {"//p/A.png", "/home/u//b.scn", "//p/A.png", "//p/A.png"},
        {"/home/u//tex/a.png", "/home/u/b.scn", ":tex:a.png", "/home/u/tex/a.png"},
        {"/home/x.png", "/home/u//b.scn", ":::x.png", "/home/x.png"},
        {"/home/u//c.png", "/home/u//b.scn", ":c.png", "/home/u//c.png"},
        {"/home/u/x//c.png", "/home/u/b.scn", ":x::c.png", "/home/u/x//c.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Relative(c.path, c.base, '/'), c.relative) << c.path << " " << c.base;
        EXPECT_EQ(Resolved(c.relative, c.base, '/'), c.back) << c.relative;
    }
    EXPECT_EQ(Relative("\\\\srv\\x.bmp", "\\A\\scene"), "\\\\srv\\x.bmp");
}

TEST(StreamPath, ClimbingAboveTheBaseFails) {
    const char* base = "C:\\A\\scene";
    EXPECT_EQ(Resolved("::x", base), "C:\\x");
    // The result starts with other text to show that a failed call leaves it empty, not half
    // built.
    char result[kPathLimit + 1] = "unchanged";
    EXPECT_EQ(RaisedCode([&] { ResolveRelativePath(":::x", result, base); }), kFailIO);
    EXPECT_STREQ(result, "");
    EXPECT_EQ(RaisedCode([&] { ResolveRelativePath("::::::::x", result, "scene"); }), kFailIO);
    // This name climbs nowhere, but with 300 characters it fails with the same code.
    std::string longName = ":" + std::string(300, 'n');
    EXPECT_EQ(RaisedCode([&] { ResolveRelativePath(longName.c_str(), result, base); }), kFailIO);
}

TEST(StreamPath, TextHelpers) {
    EXPECT_EQ(TextLength("abc"), 3);
    char buffer[8];
    // Returns the position after the terminator: 2 characters and the zero make buffer + 3.
    EXPECT_EQ(CopyText(buffer, "ab"), buffer + 3);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(CompareText("abc", "abd"), 'c' - 'd');
    // Comparison stops where the shorter text ends, so 0 also means that one text is the beginning
    // of the other.
    EXPECT_EQ(CompareText("ab", "abcd"), 0);
    EXPECT_TRUE(SameLetterIgnoringCase('q', 'Q'));
    // These two differ by 0x20, just as 'q' and 'Q' do, so ignoring that bit without checking for
    // letters would match them.
    EXPECT_FALSE(SameLetterIgnoringCase('[', '{'));
}
