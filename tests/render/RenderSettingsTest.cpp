/*
 * Tests the render settings record: its defaults, its tagged text form, its copying rules and its
 * use inside a render job. Most tests write a record to text through WrittenForScene, read text
 * into another record through ReadTagged, and compare either single fields or the whole text. The
 * fixture supplies a registry whose default renderer is a TestRenderer, so a renderer's single
 * number can be followed through writing, reading and cloning. UI settings and hooks are shared
 * state outside the records, so whatever a test changes there has to be undone before the next
 * one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/utilities/UISettings.h"
#include "render/RenderJob.h"
#include "scene/SceneModelHooks.h"
#include "scene/animation/AnimRange.h"
#include "tests/render/RenderSettingsTestSupport.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace render_test {
namespace {

// Whole points as 16.16 fixed point: Points(72) has the raw value 72 * 65536 = 4718592. Values
// from -32768 to 32767 fit; 32768 would overflow int32_t.
constexpr FixedNumber Points(int32_t points) {
    return FixedNumber(points * 0x10000);
}

// Gives a std::string so that comparisons look at the characters and not at buffer addresses.
std::string Text(const RString& string) {
    return string.GetBuffer();
}

// The text without the blanks that indent its lines.
std::string Unindented(const std::string& text) {
    // Drops only the blanks before a line's first other character, so "  dpi 72" becomes "dpi 72"
    // with its inner blank kept. This lets blocks nested at different depths be compared.
    std::string result;
    bool lineStart = true;
    for (char c : text) {
        if (lineStart && c == ' ') continue;
        lineStart = c == '\n';
        result += c;
    }
    return result;
}

// A record unlike a new one in every stored field.
void FillNonDefaults(TRenderSettings& settings) {
    settings.SetName(RString31("Night shot"));
    // The quotes and the backslash have to be escaped in the text form, which the round trip then
    // checks.
    settings.SetComment(RString255("with \"quotes\" and a \\"));
    // The height uses the low 16 bits too (291 + 17767/65536), so a round trip that rounds the
    // fraction changes the raw value.
    settings.SetSize(Points(400), FixedNumber(0x01234567));
    settings.SetResolution(Points(150));
    settings.SetKeepsProportions(true);
    settings.SetChannelDepth(16);
    // Colour is the one channel that is on in a new record, so it is the one to turn off.
    settings.SetChannel(TRenderSettings::kColour, false);
    settings.SetChannel(TRenderSettings::kNormal, true);
    settings.SetChannel(TRenderSettings::kSurface, true);
    settings.SetCameraName(RString31("Camera 2"));
    settings.SetOutputFormat(FourCharCode("PNGf"), nullptr);
    settings.SetTargetTime(3, 45);
    settings.SetOutputOption(TRenderSettings::kOutputGivenFile);
    settings.SetOutputFile(RString255("/nowhere/out.png"));
    settings.SetMovie(true);
    settings.SetMovieUntouched(false);
    settings.GetAnimRange()->SetEndTime(9000);
    settings.GetAnimRange()->SetFrameRate(25);
    // Needs the renderer held to be a TestRenderer, as the fixture registers it; for another type
    // RendererOf gives null.
    RendererOf(settings)->value = 77;
}

TEST_F(RenderSettingsTest, NewRecordHoldsTheDefaults) {
    TRenderSettings settings;
    EXPECT_EQ(Text(settings.GetName()), "Rendering");
    EXPECT_EQ(settings.GetWidth().raw, Points(216).raw);
    EXPECT_EQ(settings.GetHeight().raw, Points(144).raw);
    EXPECT_EQ(settings.GetResolution().raw, Points(72).raw);
    EXPECT_FALSE(settings.KeepsProportions());
    EXPECT_EQ(settings.GetChannelDepth(), 8);
    // The expected value is the comparison itself: true for kColour and false for the other
    // channels.
    for (int32_t c = 0; c < TRenderSettings::kChannelCount; ++c)
        EXPECT_EQ(settings.HasChannel(TRenderSettings::Channel(c)), c == TRenderSettings::kColour)
            << c;
    EXPECT_EQ(Text(settings.GetCameraName()), "");
    // The flag is on although the name is empty; the two are independent.
    EXPECT_TRUE(settings.UsesNamedCamera());
    EXPECT_EQ(settings.GetHours(), 1);
    EXPECT_EQ(settings.GetMinutes(), 0);
    EXPECT_EQ(settings.GetOutputOption(), TRenderSettings::kOutputFromResultName);
    EXPECT_EQ(Text(settings.GetOutputFile()), "");
    EXPECT_TRUE(settings.IsOutputFileConfirmed());
    EXPECT_FALSE(settings.IsMovie());
    EXPECT_TRUE(settings.IsMovieUntouched());
    ASSERT_NE(settings.GetAnimRange(), nullptr);
    // The same number as the decimal 1112363008 in the OSTy line of the written record.
    EXPECT_EQ(settings.GetOutputFileType(), 0x424D5000u);
    EXPECT_EQ(settings.GetOutputFormatOption(), 0);
    EXPECT_EQ(settings.GetOutputPlugIn(), nullptr);
    ASSERT_NE(RendererOf(settings), nullptr);
    EXPECT_EQ(settings.GetRenderer()->GetComponentID(), TRenderSettings::kDefaultRenderer);
}

TEST_F(RenderSettingsTest, WithoutTheDefaultRendererTheRecordIsStillUsable) {
    // Ends the old registry before the new one is built. Assigning alone would construct the new
    // one while the old still lives.
    registry_.reset();
    registry_ = std::make_unique<TComponentRegistry>();
    TRenderSettings settings;
    EXPECT_FALSE(settings.HasRenderer());
    // Asking for a renderer that is not there raises an error and does not return null, so callers
    // need HasRenderer first.
    EXPECT_EQ(RaisedCode([&] { settings.GetRenderer(); }), 1023);
    std::string written = WrittenForScene(settings, 4);
    EXPECT_EQ(written.find("rbat"), std::string::npos);
    TRenderSettings back;
    ReadTagged(back, written);
    // With no rbat block in the text and no default to create, the second record also stays
    // without a renderer, and the texts match.
    EXPECT_EQ(WrittenForScene(back, 4), written);
}

TEST_F(RenderSettingsTest, NewRecordIsWrittenFieldByField) {
    // Set before the record is built and cleared only after it is written, so the code is in place
    // during both steps. It appears in the text as the decimal number 1464421920.
    GetUISettings().platformCode = FourCharCode("WIN ");
    TRenderSettings settings;
    std::string written = Unindented(WrittenForScene(settings, 4));
    // The UI settings outlive this test, and the fixture's TearDown does not restore them.
    GetUISettings().platformCode = 0;
    // Fixes the order of the fields as well as their values. Lines end in \r\n, whole sizes are
    // written without a fraction, and flags are written as 0 or 1.
    const std::string expected =
        "RSet {\r\n"
        "pltf 1464421920\r\n"
        "name \"Rendering\"\r\n"
        "comt \"\"\r\n"
        "widt 216\r\n"
        "heig 144\r\n"
        "dpi 72\r\n"
        "kpro 0\r\n"
        "dept 8\r\n"
        "C 1\r\nA 0\r\nD 0\r\nI 0\r\nN 0\r\nP 0\r\nS 0\r\n"
        "came \"\"\r\n"
        "OSTy 1112363008\r\n"
        "hour 1\r\n"
        "min 0\r\n"
        "rbat {\r\nwmqR {\r\nvalu 0\r\n}\r\n}\r\n"
        "oopt 1\r\n"
        "Ofil \"\"\r\n"
        "movi 0\r\n"
        "tchf 1\r\n"
        "anim {\r\n";
    // Compares only the start, up to the opening of the anim block, whose contents are not checked
    // here.
    EXPECT_EQ(written.substr(0, expected.size()), expected) << written;
}

TEST_F(RenderSettingsTest, RoundTripsInBothFileVersions) {
    // The version is used for writing only; ReadTagged is not told which one it gets.
    for (int16_t version : {int16_t(3), int16_t(4)}) {
        SCOPED_TRACE(version);
        TRenderSettings settings;
        FillNonDefaults(settings);
        std::string written = WrittenForScene(settings, version);
        TRenderSettings back;
        ReadTagged(back, written);
        EXPECT_EQ(WrittenForScene(back, version), written);
        // Equal texts alone would also pass if a field were missing from both, so some fields are
        // checked directly.
        EXPECT_EQ(Text(back.GetComment()), "with \"quotes\" and a \\");
        EXPECT_EQ(back.GetHeight().raw, 0x01234567);
        EXPECT_EQ(RendererOf(back)->value, 77);
        EXPECT_EQ(back.GetAnimRange()->GetFrameRate(), 25);
        EXPECT_FALSE(back.IsMovieUntouched());
    }
}

TEST_F(RenderSettingsTest, OutputFileOfFullLengthRoundTrips) {
    TRenderSettings settings;
    // One slash and 254 letters make 255 characters, the longest path tried.
    const std::string path = "/" + std::string(254, 'p');
    settings.SetOutputFile(RString255(path.c_str()));
    // movi is written after Ofil, so reading it back shows that the reader found its place again
    // after the long string.
    settings.SetMovie(true);
    const std::string written = WrittenForScene(settings, 4);
    TRenderSettings back;
    ReadTagged(back, written);
    EXPECT_EQ(Text(back.GetOutputFile()), path);
    EXPECT_TRUE(back.IsMovie());
}

TEST_F(RenderSettingsTest, VersionThreeHoldsTheRecordTwice) {
    TRenderSettings settings;
    // Indentation is removed because the record sits one level deeper inside the version 3 block.
    std::string v3 = Unindented(WrittenForScene(settings, 3));
    std::string v4 = Unindented(WrittenForScene(settings, 4));
    // The version 4 block from its opening brace on, without the RSet tag, so that it can be
    // sought under PSet and ASet.
    std::string body = v4.substr(v4.find('{'));
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(v3.rfind("RSet {\r\n", 0), 0u) << v3;
    EXPECT_NE(v3.find("PSet " + body), std::string::npos) << v3;
    EXPECT_NE(v3.find("ASet " + body), std::string::npos) << v3;
}

// Blocks of a record read over a new one, and what each leaves.
struct ReadCase {
    const char* what;
    // Only the fields; the loop below puts them between "RSet {" and "}".
    const char* block;
    // Runs on the record after the block has been read.
    std::function<void(const TRenderSettings&)> check;
};

TEST_F(RenderSettingsTest, ReadRules) {
    // Reading starts from a new record, so a field that the block omits shows its default, except
    // tchf: its absence turns the untouched flag from true to false. For ofil and Ofil, which set
    // the same path, the later one wins. 65552 is 65536 + 16, so 16 bits keep 16. An unknown tag
    // is skipped with its whole value, braces included.
    const ReadCase cases[] = {
        {"dpi 0 is ignored", "dpi 0",
         [](auto& s) { EXPECT_EQ(s.GetResolution().raw, Points(72).raw); }},
        {"negative dpi is ignored", "dpi -300",
         [](auto& s) { EXPECT_EQ(s.GetResolution().raw, Points(72).raw); }},
        {"positive dpi is taken", "dpi 300.5",
         [](auto& s) { EXPECT_EQ(s.GetResolution().raw, 300 * 0x10000 + 0x8000); }},
        {"no tchf reads untouched false", "movi 0",
         [](auto& s) { EXPECT_FALSE(s.IsMovieUntouched()); }},
        {"tchf 1 reads true", "tchf 1", [](auto& s) { EXPECT_TRUE(s.IsMovieUntouched()); }},
        {"ofil then Ofil", "ofil \"/a/old.bmp\" Ofil \"/a/new.bmp\"",
         [](auto& s) { EXPECT_EQ(Text(s.GetOutputFile()), "/a/new.bmp"); }},
        {"Ofil then ofil", "Ofil \"/a/new.bmp\" ofil \"/a/old.bmp\"",
         [](auto& s) { EXPECT_EQ(Text(s.GetOutputFile()), "/a/old.bmp"); }},
        {"dept kept in 16 bits", "dept 65552", [](auto& s) { EXPECT_EQ(s.GetChannelDepth(), 16); }},
        {"channels", "C 0 S 1",
         [](auto& s) {
             EXPECT_FALSE(s.HasChannel(TRenderSettings::kColour));
             EXPECT_TRUE(s.HasChannel(TRenderSettings::kSurface));
         }},
        {"came and platform", "came \"Side\" pltf 7 hour 2 min 30",
         [](auto& s) {
             EXPECT_EQ(Text(s.GetCameraName()), "Side");
             EXPECT_EQ(s.GetPlatform(), 7u);
             EXPECT_EQ(s.GetHours(), 2);
             EXPECT_EQ(s.GetMinutes(), 30);
         }},
        {"unknown tags are skipped", "zzzz { a 1 } widt 100 qqqq \"x\"",
         [](auto& s) { EXPECT_EQ(s.GetWidth().raw, Points(100).raw); }},
        {"an old list reads ASet, not PSet",
         "PSet { widt 10 name \"Preset\" tchf 1 } ASet { widt 20 name \"Active\" }",
         [](auto& s) {
             // PSet's width of 10 is passed over for ASet's 20. The flag is false because ASet has
             // no tchf, and the one in PSet does not count.
             EXPECT_EQ(s.GetWidth().raw, Points(20).raw);
             EXPECT_EQ(Text(s.GetName()), "Active");
             EXPECT_FALSE(s.IsMovieUntouched());
         }},
        {"rbat takes the first renderer", "rbat { wmqR { valu 5 } wmqR { valu 6 } }",
         [](auto& s) { EXPECT_EQ(RendererOf(s)->value, 5); }},
        {"a missing renderer keeps the one held", "rbat { zzzz { valu 5 } }",
         [](auto& s) { EXPECT_NE(RendererOf(s), nullptr); }},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        TRenderSettings settings;
        // The fields are parted by blanks here and by line ends in written records; the reader
        // takes both.
        ReadTagged(settings, std::string("RSet { ") + c.block + " }");
        c.check(settings);
    }
}

TEST_F(RenderSettingsTest, TooLongStringsFailWithMinusSeven) {
    // One character more than the 31 that a name or camera name can hold.
    const std::string name32(32, 'n');
    for (const std::string& field : {"name \"" + name32 + "\"", "came \"" + name32 + "\""}) {
        SCOPED_TRACE(field);
        TRenderSettings settings;
        EXPECT_EQ(RaisedCode([&] { ReadTagged(settings, "RSet { " + field + " }"); }), -7);
    }
    TRenderSettings settings;
    // RString255 has room for all 32 characters, so the excess reaches the setter, which raises
    // the error and does not cut the name short.
    EXPECT_EQ(RaisedCode([&] { settings.SetName(RString255(name32.c_str())); }), -7);
    EXPECT_EQ(RaisedCode([&] { settings.SetCameraName(RString255(name32.c_str())); }), -7);
}

TEST_F(RenderSettingsTest, RecordWithoutNamedCameraHasNoCameraLine) {
    TRenderSettings settings;
    settings.SetCameraName(RString31("Top"));
    // Without the flag the camera line is left out, so the name "Top" is lost in the text.
    settings.SetUsesNamedCamera(false);
    std::string written = WrittenForScene(settings, 4);
    EXPECT_EQ(written.find("came"), std::string::npos);
    TRenderSettings back;
    ReadTagged(back, written);
    EXPECT_EQ(Text(back.GetCameraName()), "");
    // The flag itself is not stored: a record read back has it on again.
    EXPECT_TRUE(back.UsesNamedCamera());
}

TEST_F(RenderSettingsTest, CopyKeepsPlatformTargetTimeAndNamedCameraFlag) {
    TRenderSettings source;
    FillNonDefaults(source);
    source.SetResultName(RString255("Scene 1"));
    source.SetOutputFormatOption(3);
    // Gives the source platform and time values that differ from the target's 4, 7 and 8, so a
    // field copied by mistake would show.
    ReadTagged(source, "RSet { pltf 9 hour 5 min 6 }");
    source.SetUsesNamedCamera(false);

    TRenderSettings target;
    ReadTagged(target, "RSet { pltf 4 hour 7 min 8 }");
    target.CopyFrom(source);

    EXPECT_EQ(target.GetPlatform(), 4u);
    EXPECT_EQ(target.GetHours(), 7);
    EXPECT_EQ(target.GetMinutes(), 8);
    EXPECT_TRUE(target.UsesNamedCamera());
    EXPECT_EQ(Text(target.GetResultName()), "Scene 1");
    EXPECT_EQ(target.GetOutputFormatOption(), 3);
    // The renderer is cloned: the two records hold different objects with the same value.
    EXPECT_NE(target.GetRenderer(), source.GetRenderer());
    EXPECT_EQ(RendererOf(target)->value, 77);
    // What is stored is the same but for the kept fields.
    target.SetUsesNamedCamera(false);
    // Brings the kept fields in line with the source, so that any difference left in the text
    // would be a field CopyFrom missed.
    ReadTagged(target, "RSet { pltf 9 hour 5 min 6 }");
    EXPECT_EQ(WrittenForScene(target, 4), WrittenForScene(source, 4));

    // CopyFrom replaces the renderer held, so copying a record onto itself would lose the value 77
    // if the old renderer went before its clone was made.
    TRenderSettings& same = target;
    target.CopyFrom(same);
    EXPECT_EQ(RendererOf(target)->value, 77);
}

TEST_F(RenderSettingsTest, ResetFromDefaultsCopiesTheShellsSettings) {
    TRenderSettings settings;
    const std::string untouched = WrittenForScene(settings, 4);
    // No defaults have been supplied by the test yet, and the reset leaves the record as new.
    settings.ResetFromDefaults();
    EXPECT_EQ(WrittenForScene(settings, 4), untouched);

    // A lambda that captures nothing can use a static local but not an ordinary one such as shell.
    static TRenderSettings* defaults = nullptr;
    TRenderSettings shell;
    FillNonDefaults(shell);
    defaults = &shell;
    // The hook points at shell, which ends with this test; the fixture's TearDown resets the hook
    // so that no later test follows the pointer.
    GetRenderSettingsHooks().getDefaultRenderSettings = [] {
        return static_cast<const TRenderSettings*>(defaults);
    };
    settings.ResetFromDefaults();
    EXPECT_EQ(Text(settings.GetName()), "Night shot");
    EXPECT_EQ(settings.GetResolution().raw, Points(150).raw);
    // The camera name, output option and output path are not taken from the shell, whose values
    // are "Camera 2", kOutputGivenFile and "/nowhere/out.png".
    EXPECT_EQ(Text(settings.GetCameraName()), "");
    EXPECT_EQ(settings.GetOutputOption(), TRenderSettings::kOutputFromResultName);
    EXPECT_EQ(Text(settings.GetOutputFile()), "");
    EXPECT_TRUE(settings.IsOutputFileConfirmed());
}

TEST_F(RenderSettingsTest, SetRendererTakesAClone) {
    TRenderSettings settings;
    TestRenderer given;
    given.value = 12;
    // given lives on the stack, so the record must hold a clone of its own and not this pointer.
    settings.SetRenderer(&given);
    EXPECT_NE(settings.GetRenderer(), &given);
    EXPECT_EQ(RendererOf(settings)->value, 12);
    // Null is allowed and leaves the record without a renderer.
    settings.SetRenderer(nullptr);
    EXPECT_FALSE(settings.HasRenderer());
}

TEST_F(RenderSettingsTest, RenderJobHoldsTheSceneSettings) {
    // Starts from the unset hook, where newRenderJob gives null, so the job made below must come
    // from InstallRenderJob.
    ResetSceneModelHooks();
    EXPECT_EQ(GetSceneModelHooks().newRenderJob(nullptr), nullptr);
    InstallRenderJob();
    std::unique_ptr<TRenderJobFace> face = GetSceneModelHooks().newRenderJob(nullptr);
    // The fixture resets only the render settings hooks, so these are undone here, before the
    // assertion below can leave the test early.
    ResetSceneModelHooks();
    // job only looks at the object; face keeps owning it and must outlive its use.
    auto* job = dynamic_cast<RenderJob*>(face.get());
    ASSERT_NE(job, nullptr);
    EXPECT_FALSE(job->IsRendering());

    // The scene's time above 0 turns a new still into a movie once.
    EXPECT_TRUE(job->IsChangePending());
    job->MarkTimeChanged();
    EXPECT_FALSE(job->IsChangePending());
    EXPECT_TRUE(job->GetSceneSettings().IsMovie());

    // None of these equals its default of 216, 144 or 72, so the values read below cannot be
    // leftovers of a new job.
    job->SetProdFormat(Points(640), Points(480));
    job->SetResolution(Points(96));
    RMemoryStream out;
    job->WriteSettings(out, TRenderSettings::kTag);
    // Writing began at the start of the stream, so its position is now the number of bytes
    // written.
    std::string text(static_cast<size_t>(out.GetPosition()), '\0');
    out.SetPosition(0, RStream::kFromStart);
    out.Read(text.data(), static_cast<int32_t>(text.size()));

    RenderJob other(nullptr);
    RMemoryStream in(text.data(), static_cast<int32_t>(text.size()), RStream::kReadable);
    char tag[TaggedText::kTokenBufferSize];
    // ReadSettings starts after the tag, so the tag is taken off the stream first; ReadTagged, by
    // contrast, hands over the block with its tag.
    TaggedText::ReadToken(in, tag, false);
    other.ReadSettings(in);
    EXPECT_EQ(other.GetSceneSettings().GetWidth().raw, Points(640).raw);
    EXPECT_EQ(other.GetSceneSettings().GetResolution().raw, Points(96).raw);
    // A new job has a change pending, as seen above; reading stored settings ends that.
    EXPECT_FALSE(other.IsChangePending());
}

}  // namespace
}  // namespace render_test
