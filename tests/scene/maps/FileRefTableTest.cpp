/*
 * Checks that shared map objects survive a round trip through tagged text, and that movie maps,
 * map parameters and the parameter factory keep their state. WriteFile records references on a
 * body stream, puts the object table in a second stream and joins the two texts in either order.
 * ReadFile goes the other way and leaves the file open, so each caller ends it with EndRead on the
 * same stream. The objects it returns stay alive after that and belong to the test. Streams that
 * are to see the same open file must be joined with ShareContext first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/ParamMapObjects.h"
#include "foundation/failure/FailureCodes.h"
#include "foundation/streams/RMemoryStream.h"
#include "foundation/text/TaggedText.h"
#include "images/app/ImageLayerMakers.h"
#include "images/movies/MovieReference.h"
#include "scene/files/FileRefTable.h"
#include "scene/maps/MapStartup.h"
#include "scene/maps/MovieMap.h"
#include "tests/scene/maps/ColourMovie.h"
#include "tests/support/images/PixelTestSupport.h"
#include "tests/support/images/StreamableText.h"

namespace {

// Written ahead of each reference. ReadFile does not compare it: whatever token is not the table's
// tag is taken as the start of a map reference.
constexpr uint32_t kUserTag = FourCharCode("MAPS");

// Takes the text written so far and empties the stream. The position has to be read before
// DetachBuffer, as it is the length of the text; the detached buffer then belongs to this
// function, which frees it after copying.
std::string TextOf(RMemoryStream& stream) {
    const int32_t length = stream.GetPosition();
    uint8_t* bytes = stream.DetachBuffer();
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    FreeMemory(bytes);
    return text;
}

// The search resumes one character after each hit, so overlapping hits count too. A word also
// matches as a prefix: "REFN 0" would be found in "REFN 05".
size_t Occurrences(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

class FileRefTableTest : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        // The cast gives the lambda the base pointer as its return type. The replaced maker is
        // global state, which is why TearDown resets it before the next test.
        GetImageLayerMakers().newAVIMovie = [] {
            return static_cast<TMovieReference*>(new ColourMovie);
        };
        StartSceneMaps();
    }
    void TearDown() override {
        StopSceneMaps();
        ResetImageLayerMakers();
        ImageTest::TearDown();
    }

    // Paints just pixel (1, 1), the one PixelOf reads back, so the colour identifies the map. The
    // caller owns the map.
    TImageMap* NewMap(uint32_t pixel) {
        auto* map = new TImageMap;
        map->Setup(NewCache(1 << 16), 2, 2, kWhiteRGB16, 32, 1);
        map->MoveCursor(1, 1);
        map->WritePixel32(pixel);
        return map;
    }

    // References to the maps in order, then the table (or the table first).
    std::string WriteFile(const std::vector<TImageMap*>& maps, bool tableFirst) {
        // The body is written first even when the table is to come first in the text, because
        // writing the references is what tells the table which objects it has to hold.
        TFileRefTable& table = GetFileRefTable();
        RMemoryStream body;
        RString255 name;
        name.AssignNulTerminated("C:\\scenes\\a.scn");
        table.BeginWrite(body, name);
        for (TImageMap* map : maps) WriteMapReference(body, kUserTag, map);
        RMemoryStream tableText;
        // The table has a stream of its own so that it can go on either side of the body. Sharing
        // the context ties that stream to the file begun on the body.
        TFileRefTable::ShareContext(body, tableText);
        table.WriteTable(tableText);
        table.EndWrite(body, false);
        // TextOf detaches the buffers, so it waits until EndWrite has finished with the body
        // stream.
        const std::string bodyText = TextOf(body);
        const std::string tableBlock = TextOf(tableText);
        return tableFirst ? tableBlock + bodyText : bodyText + tableBlock;
    }

    // Starts reading the file under the name: the references met, in order.
    std::vector<TImageMap*> ReadFile(RMemoryStream& stream, const char* fileName) {
        // Leaves the file open on purpose: the tests look at the entries, or at a second open
        // file, before they call EndRead.
        RString255 name;
        name.AssignNulTerminated(fileName);
        GetFileRefTable().BeginRead(stream, name);
        std::vector<TImageMap*> maps;
        char token[TaggedText::kTokenBufferSize];
        // A result of 0 means a token was read; any other ends the loop. When the table follows
        // the body, the pointers are collected before their data has been met, so they must stay
        // valid while ReadTable fills the objects.
        while (TaggedText::ReadToken(stream, token, false) == 0) {
            if (TaggedText::TokenToTag(token) == TFileRefTable::kTableTag)
                GetFileRefTable().ReadTable(stream);
            else
                maps.push_back(ReadMapReference(stream));
        }
        return maps;
    }

    static uint32_t PixelOf(TImageMap* map) {
        map->MoveCursorForRead(1, 1);
        return map->ReadPixel32() & 0xFFFFFF;
    }
};

TEST_F(FileRefTableTest, TablesBeforeOrAfterTheBodyGiveEachObjectOnce) {
    TImageMap* first = NewMap(0x112233);
    TImageMap* second = NewMap(0x445566);
    for (bool tableFirst : {false, true}) {
        SCOPED_TRACE(tableFirst);
        // The first map is referred to twice. The table then holds two ROBJ blocks, and "REFN 0"
        // occurs three times: twice in the body and once in the table's own entry for that map.
        const std::string text = WriteFile({first, second, first}, tableFirst);
        // The same object written twice is one table entry with one number.
        EXPECT_EQ(Occurrences(text, "ROBJ"), 2u);
        EXPECT_EQ(Occurrences(text, "REFN 0"), 3u);
        RMemoryStream stream(text.c_str());
        std::vector<TImageMap*> maps = ReadFile(stream, "C:\\scenes\\a.scn");
        GetFileRefTable().EndRead(stream, false);
        ASSERT_EQ(maps.size(), 3u);
        EXPECT_EQ(maps[0], maps[2]);
        EXPECT_NE(maps[0], maps[1]);
        EXPECT_EQ(PixelOf(maps[0]), 0x112233u);
        EXPECT_EQ(PixelOf(maps[1]), 0x445566u);
        // EndRead leaves the objects to the caller. There are two to delete, not three, since
        // maps[2] is the same object as maps[0].
        delete maps[0];
        delete maps[1];
    }
    // Both rounds have ended their writing and their reading, so no entry may be left over.
    EXPECT_EQ(GetFileRefTable().CountEntries(TImageMap::kTypeCode), 0);
    delete first;
    delete second;
}

TEST_F(FileRefTableTest, TwoFilesOpenAtOnceKeepTheirObjectsApart) {
    TImageMap* map = NewMap(0x010203);
    const std::string text = WriteFile({map}, false);
    RMemoryStream one(text.c_str());
    RMemoryStream two(text.c_str());
    // Both streams hold the same text, so the same reference number occurs in both. It must lead
    // to a separate object in each file, and ending one file must drop its own entry alone: the
    // count goes from 2 to 1.
    std::vector<TImageMap*> fromOne = ReadFile(one, "C:\\one.scn");
    std::vector<TImageMap*> fromTwo = ReadFile(two, "C:\\two.scn");
    ASSERT_EQ(fromOne.size(), 1u);
    ASSERT_EQ(fromTwo.size(), 1u);
    EXPECT_NE(fromOne[0], fromTwo[0]);
    EXPECT_EQ(GetFileRefTable().CountEntries(TImageMap::kTypeCode), 2);
    GetFileRefTable().EndRead(one, false);
    EXPECT_EQ(GetFileRefTable().CountEntries(TImageMap::kTypeCode), 1);
    GetFileRefTable().EndRead(two, false);
    delete fromOne[0];
    delete fromTwo[0];
    delete map;
}

TEST_F(FileRefTableTest, MalformedReferencesAndTablesFail) {
    struct Case {
        const char* name;
        const char* text;
        int16_t code;
    };
    // The first text has REFN directly after the kind, where the next two wrap it in an MDTA
    // block. The last opens four blocks and closes none, so the text ends inside an entry.
    const Case cases[] = {
        {"no map data", "MAPS {\r\nIMAP 0\r\nREFN 0\r\n}\r\n", kFailGeneral},
        {"a kind that is not a map",
         "MAPS {\r\nMOVI 0\r\nMDTA {\r\nREFN 0\r\nTIME \"t\"\r\n}\r\n}\r\n", kFailGeneral},
        {"a kind without creator",
         "MAPS {\r\nXXXX 0\r\nMDTA {\r\nREFN 0\r\nTIME \"t\"\r\n}\r\n}\r\n", kFailGeneral},
        {"a foreign tag in an entry",
         "TABL {\r\nSUBT {\r\nIMAP {\r\nROBJ {\r\nIDEN {\r\nREFN 0\r\n}\r\nJUNK "
         "1\r\n}\r\n}\r\n}\r\n}\r\n",
         kFailGeneral},
        {"a table cut short", "TABL {\r\nSUBT {\r\nIMAP {\r\nROBJ {\r\n", kFailGeneral},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RMemoryStream stream(c.text);
        std::vector<TImageMap*> maps;
        EXPECT_EQ(RaisedCode([&] { maps = ReadFile(stream, "C:\\bad.scn"); }), c.code);
        // The failure leaves ReadFile after BeginRead, so the file is still open and has to be
        // ended here before the next case uses the same name.
        GetFileRefTable().EndRead(stream, false);
    }
    // An unregistered kind has no creator.
    RMemoryStream stream("REFN 0\r\n");
    RString255 name;
    GetFileRefTable().BeginRead(stream, name);
    // Asked directly, the table reports a kind without creator as kFailNullObject; the XXXX case
    // above, which goes through ReadMapReference, ends in kFailGeneral.
    EXPECT_EQ(RaisedCode([&] {
                  RMemoryStream block("{\r\nREFN 0\r\n}\r\n");
                  TFileRefTable::ShareContext(stream, block);
                  GetFileRefTable().ReadReference(block, FourCharCode("none"));
              }),
              kFailNullObject);
    GetFileRefTable().EndRead(stream, false);
}

TEST_F(FileRefTableTest, ADeletedMapIsForgottenByTheTable) {
    TImageMap* map = NewMap(0x0A0B0C);
    const std::string text = WriteFile({map}, false);
    RMemoryStream stream(text.c_str());
    std::vector<TImageMap*> maps = ReadFile(stream, "C:\\a.scn");
    ASSERT_EQ(maps.size(), 1u);
    delete maps[0];
    // The entry is there without its object: a new reference reads the data again.
    const std::string body = text.substr(0, text.find("TABL"));
    RMemoryStream again(body.c_str());
    // Joins the second stream to the file still open on the first, so the reference meets the
    // entry whose object was just deleted. A pointer kept there would now dangle.
    TFileRefTable::ShareContext(stream, again);
    char token[TaggedText::kTokenBufferSize];
    // ReadMapReference starts after the user's tag, so that token is taken off first.
    ASSERT_EQ(TaggedText::ReadToken(again, token, false), 0);
    TImageMap* fresh = ReadMapReference(again);
    EXPECT_NE(fresh, nullptr);
    GetFileRefTable().EndRead(stream, false);
    delete fresh;
    delete map;
}

TEST_F(FileRefTableTest, MovieMapsReadTheirFrameOncePerTime) {
    auto* movie = new ColourMovie;
    TMovieMap* map = new TMovieMap;
    map->SetCache(NewCache(1 << 16));
    map->SetMovie(movie);
    EXPECT_EQ(movie->GetUserCount(), 1);
    int32_t width = 0;
    int32_t height = 0;
    int16_t depth = 0;
    map->GetMapSize(&width, &height, &depth);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(depth, 32);
    FixedBBox2 unit;
    unit.min.Set(kFixedZero, kFixedZero);
    unit.max.Set(kFixedOne, kFixedOne);
    FixedVector2 point;
    point.Set(FixedNumber{0x8000}, FixedNumber{0x8000});
    KVMapInterface* face = map->GetCOMInterface();
    // The time goes in through the interface and reaches ReadFrame as the colour: 0x40 in the red
    // byte is 0x4000 in a 16-bit component. The second lookup must reuse the frame, so the movie
    // still counts one read.
    EXPECT_EQ(face->lpVtbl->SetTime(face, 0x40), 0);
    RGB16 color;
    ASSERT_TRUE(map->GetColor(unit, unit, point, &color));
    ASSERT_TRUE(map->GetColor(unit, unit, point, &color));
    EXPECT_EQ(movie->reads, 1);
    EXPECT_EQ(color.red, 0x4000);
    map->SetTime(0x40);
    ASSERT_TRUE(map->GetColor(unit, unit, point, &color));
    EXPECT_EQ(movie->reads, 1);
    // Setting the same time again caused no read, but a new one does. The time is passed on
    // unrounded: 0x80 gives red 0x8000, although a frame lasts 100 milliseconds.
    map->SetTime(0x80);
    ASSERT_TRUE(map->GetColor(unit, unit, point, &color));
    EXPECT_EQ(movie->reads, 2);
    EXPECT_EQ(color.red, 0x8000);
    EXPECT_EQ(face->lpVtbl->GetTime(face), 0x80);
    // The last user takes the movie along.
    delete map;
}

TEST_F(FileRefTableTest, AMovieMapLooksUpInTheSizeOfItsLatestMovie) {
    TMovieMap* map = new TMovieMap;
    map->SetCache(NewCache(1 << 16));
    map->SetMovie(new ColourMovie(1000, 4));
    FixedBBox2 unit;
    unit.min.Set(kFixedZero, kFixedZero);
    unit.max.Set(kFixedOne, kFixedOne);
    FixedVector2 edge;
    edge.Set(kFixedOne, kFixedOne);
    MapPixel pixel;
    ASSERT_TRUE(map->PointToPixel(unit, unit, edge, &pixel));
    EXPECT_EQ(pixel.x, 3);
    // The lookup above has already worked with a width of 4, where the far edge is column 3. With
    // the wider movie the same point must give column 7, which a scale kept from the first movie
    // would miss.
    map->SetMovie(new ColourMovie(1000, 8));
    map->SetTime(0x40);
    ASSERT_TRUE(map->PointToPixel(unit, unit, edge, &pixel));
    EXPECT_EQ(pixel.x, 7);
    // The picture follows the movie: the last column is the frame's, not beyond it.
    EXPECT_EQ(map->GetWidth(), 8);
    RGB16 color;
    ASSERT_TRUE(map->GetColor(unit, unit, edge, &color));
    EXPECT_EQ(color, (RGB16{0x4000, 0, 0}));
    delete map;
}

TEST_F(FileRefTableTest, MapParametersKeepTheirFieldsAndSkipUnknownTags) {
    TMapParams params;
    params.tile = 1;
    params.seamless = 1;
    // The two counts differ in size and sign, so exchanged axes or a lost sign would show.
    params.SetCounts(3, -2);
    params.flipVertical = 1;
    params.rotation = 3;
    params.interpolate = 0;
    params.invert = 1;
    params.brightness = FixedNumber{0x18000};
    std::string text = test_support::WrittenText(params);
    // Puts both forms of unknown entry ahead of a known field: a block in braces and a single
    // value. If either were skipped wrongly, the fields after it would be misread.
    text.insert(text.find("tile"), "zzzz { 1 2 }\r\nqqqq 5\r\n");
    RMemoryStream stream(text.c_str());
    TMapParams read;
    char token[TaggedText::kTokenBufferSize];
    ASSERT_EQ(TaggedText::ReadToken(stream, token, false), 0);
    read.ReadFrom(stream);
    // Comparing the written forms covers each field that is written, without listing them here.
    EXPECT_EQ(test_support::WrittenText(read), test_support::WrittenText(params));
    EXPECT_EQ(read.GetHorizontalCount(), 3);
    EXPECT_EQ(read.GetVerticalCount(), -2);
}

TEST_F(FileRefTableTest, MapParameterValuesAreStoredThroughTheFactory) {
    const ParamMapFactory* factory = GetParamMapFactory();
    ASSERT_NE(factory, nullptr);
    auto* map = static_cast<TImageMap*>(factory->create(FourCharCode("mptr")));
    map->Setup(NewCache(1 << 16), 2, 2, kWhiteRGB16, 32, 1);
    map->MoveCursor(1, 1);
    map->WritePixel32(0x00ABCDEF);
    map->GetOwnParams().rotation = 2;
    RMemoryStream out;
    // The tag given here opens the written text, so it is read as a token below before the factory
    // reads the rest into a map it has already created.
    factory->write(map, out, FourCharCode("tex "));
    const std::string text = TextOf(out);
    RMemoryStream in(text.c_str());
    char token[TaggedText::kTokenBufferSize];
    ASSERT_EQ(TaggedText::ReadToken(in, token, false), 0);
    void* read = factory->create(FourCharCode("mptr"));
    factory->read(read, in);
    EXPECT_EQ(PixelOf(static_cast<TImageMap*>(read)), 0xABCDEFu);
    EXPECT_EQ(static_cast<TImageMap*>(read)->GetOwnParams().rotation, 2);
    void* clone = factory->clone(map, 0);
    EXPECT_EQ(PixelOf(static_cast<TImageMap*>(clone)), 0xABCDEFu);
    auto* movie = static_cast<TImageMap*>(factory->create(FourCharCode("mvtr")));
    EXPECT_EQ(movie->GetTypeCode(), TMovieMap::kTypeCode);
    EXPECT_EQ(factory->animatable(movie), &movie->GetTimeBased());
    // What the factory made goes back through the factory. The casts are needed because the
    // elements of the braced list must share one type.
    for (void* made : {static_cast<void*>(map), read, clone, static_cast<void*>(movie)})
        factory->free(made);
}

}  // namespace
