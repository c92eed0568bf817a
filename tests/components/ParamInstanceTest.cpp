/*
 * Exercises parameterised component instances: where their parameter buffer lies, which view ID
 * they answer, what Clone carries over, how two blocks compare, and how blocks and lists go to
 * tagged text and back. Instances come from the fixture's three records, and Values() views each
 * buffer as a TestParamValues, so the tests set and read parameters directly in memory. Tests that
 * put maps into a buffer declare a TestMapKind first; being destroyed last, it keeps the map
 * factory installed until the instances have released their maps.
 */
#include <cstring>

#include "components/ComponentBlocks.h"
#include "foundation/containers/PointerList.h"
#include "foundation/strings/FixedStrings.h"
#include "hostapi/ParamBuffer.h"
#include "tests/components/ParamTestSupport.h"
#include "winsys/api/WinModules.h"

namespace {

using SetNoBufferProc = void (*)(int32_t);

// Flips a switch inside the loaded library through a function it exports by name. A failed
// ASSERT_NE returns only from this helper, so the calling test still runs on.
void AnswerNoBuffer(ExtensionModule* module, bool none) {
    auto set = reinterpret_cast<SetNoBufferProc>(
        reinterpret_cast<void*>(GetProcAddress(module->GetInstance(), "TestComAnswerNoBuffer")));
    ASSERT_NE(set, nullptr);
    set(none ? 1 : 0);
}

// TextOf takes the stream's position as the length, so the text is fetched right after the write,
// while the position is still at its end.
std::string Stored(TComponentInstance* instance) {
    RMemoryStream stream;
    WriteComponentBlock(instance, stream);
    return TextOf(stream);
}

TEST_F(ParamInstanceTest, TheBufferComesFromTheEntryTheDataOrTheCOMObject) {
    auto full = Make(full_);
    auto plain = Make(plain_);
    auto com = Make(com_);
    ASSERT_TRUE(full && plain && com);
    // Addresses are compared, not contents: the extension's entry points at a block inside its
    // data, which need not be where the data begins.
    EXPECT_EQ(full->GetParamsBuffer(),
              &static_cast<TestExtensionData*>(full->GetData())->block.values);
    EXPECT_EQ(plain->GetParamsBuffer(), plain->GetData()) << "no XCodeGetParamsBuffer";
    KVComponentObject* object = com->GetCOMObject();
    // The address one pointer past the start of the object, directly behind its lpVtbl, is the
    // fallback when the object names no buffer.
    void* inPlace = reinterpret_cast<uint8_t*>(object) + sizeof(void*);
    EXPECT_EQ(com->GetParamsBuffer(), object->lpVtbl->GetParamsBuffer(object));
    EXPECT_NE(com->GetParamsBuffer(), inPlace);
    AnswerNoBuffer(comModule_, true);
    EXPECT_EQ(com->GetParamsBuffer(), inPlace) << "slot 6 answers none";
    // The switch stays set in the library, so it is turned back before Values(*com) reads through
    // GetParamsBuffer(); otherwise the values would be taken from the fallback address.
    AnswerNoBuffer(comModule_, false);
    EXPECT_EQ(Values(*full).lng, 1);
    EXPECT_EQ(Values(*plain).lng, 2);
    EXPECT_EQ(Values(*com).lng, 7);
}

TEST_F(ParamInstanceTest, ViewIDsFallBackToTheRecord) {
    auto full = Make(full_);
    auto plain = Make(plain_);
    auto com = Make(com_);
    // The record's own resource ID is 140 here, so 128 can only have come from the extension.
    EXPECT_EQ(full->GetResID(), 128) << "the extension's answer";
    EXPECT_EQ(plain->GetResID(), 129) << "no entry: the record's resource ID";
    EXPECT_EQ(com->CallGetResID(), 200) << "slot 9";
    // The record's resource ID is 1, yet GetResID() gives neither that nor the object's 200 but
    // the constant for a native view.
    EXPECT_EQ(com->GetResID(), TParamComponentInstance::kNativePaneView)
        << "a library without companion file";
    // An instance built directly, with no record behind it, has no ID to fall back to and answers
    // -1.
    TParamComponentInstance none;
    EXPECT_EQ(none.GetResID(), -1);
}

TEST_F(ParamInstanceTest, InvalidateAndEventsReachTheExtension) {
    auto full = Make(full_);
    auto plain = Make(plain_);
    full->Invalidate();
    full->HandleEvent(FourCharCode("chk1"));
    plain->Invalidate();  // no entry: nothing happens
    plain->HandleEvent(1);
    auto* data = static_cast<TestExtensionData*>(full->GetData());
    // Exactly one: neither making the instance nor HandleEvent adds to the count.
    EXPECT_EQ(data->invalidations, 1);
    EXPECT_EQ(data->lastEvent, FourCharCode("chk1"));
}

TEST_F(ParamInstanceTest, AClonesValuesFollowTheCopyTable) {
    TestMapKind maps;
    auto source = Make(plain_);  // new data for the clone: only the host copies
    TestParamValues& v = Values(*source);
    v.lng = 11;
    v.fix16 = 12;
    v.rotation.m[2][2] = 13;
    v.colour.c3 = 14;
    std::strcpy(v.ctext.text, "Title");
    v.stext.length = 3;
    // cstring is a pointer whose buffer the instance has already provided, so the text is written
    // through it, while ctext.text lies in the block itself.
    std::strcpy(v.cstring, "Comment");
    v.flag = 1;
    v.imageMap = GetParamMapFactory()->create(ParamType::kImageMap);

    // Clone hands the caller a new object to own; the dynamic_cast below only looks at it.
    std::unique_ptr<TComponentInstance> made(source->Clone());
    auto* clone = dynamic_cast<TParamComponentInstance*>(made.get());
    ASSERT_NE(clone, nullptr);
    const TestParamValues& w = Values(*clone);
    EXPECT_EQ(w.lng, 11);
    EXPECT_EQ(w.rotation.m[2][2], 13);
    EXPECT_EQ(w.colour.c3, 14);
    EXPECT_STREQ(w.ctext.text, "Title");
    EXPECT_EQ(w.flag, 1);
    // Different addresses with equal text show that the characters were copied and not the
    // pointer, which both instances would otherwise share.
    EXPECT_NE(w.cstring, v.cstring);
    EXPECT_STREQ(w.cstring, "Comment") << "into the clone's own buffer";
    EXPECT_EQ(w.fix16, 0) << "'qf16' is not copied";
    EXPECT_EQ(w.stext.length, 0) << "'s255' is not copied";
    EXPECT_EQ(w.imageMap, nullptr) << "maps are not copied here";
}

TEST_F(ParamInstanceTest, AnExtensionsCloneNeverSharesTheHostsObjects) {
    TestMapKind maps;
    auto source = Make(full_);  // its clone entry copies every byte
    Values(*source).imageMap = GetParamMapFactory()->create(ParamType::kImageMap);
    // The instance takes over the list and the map once they are in its buffer, so the test
    // deletes neither.
    Values(*source).list = new TParamTextList;
    std::unique_ptr<TComponentInstance> clone(source->Clone());
    auto* copy = dynamic_cast<TParamComponentInstance*>(clone.get());
    ASSERT_NE(copy, nullptr);
    // The byte copy brings the source's pointers along, so the host has to clear them in the
    // clone, or both instances would release the same objects.
    EXPECT_EQ(Values(*copy).imageMap, nullptr);
    EXPECT_EQ(Values(*copy).list, nullptr);
    // The source was never invalidated, so this 1 comes from the cloning itself.
    EXPECT_EQ(static_cast<TestExtensionData*>(copy->GetData())->invalidations, 1);
    // The clone goes first. One map was created, so live falls from 1 to 0 only when the source
    // releases it.
    clone.reset();
    source.reset();
    EXPECT_EQ(TestMap::live, 0) << "each map freed once, with its owner";
}

TEST_F(ParamInstanceTest, BlocksCompareTheirComparedTypes) {
    // Each change is applied to one of two otherwise equal blocks; equal says whether the
    // comparison should overlook it.
    const struct {
        const char* what;
        void (*change)(TestParamValues&);
        bool equal;
    } cases[] = {
        {"nothing", [](TestParamValues&) {}, true},
        {"'long'", [](TestParamValues& v) { v.lng = 5; }, false},
        {"'shrt'", [](TestParamValues& v) { v.shrt = -1; }, false},
        {"'qfix'", [](TestParamValues& v) { v.fix = 1; }, false},
        {"'qfv2'", [](TestParamValues& v) { v.v2.y = 1; }, false},
        {"'qfv3'", [](TestParamValues& v) { v.v3.z = 1; }, false},
        {"'colo'", [](TestParamValues& v) { v.colour.c1 = 1; }, false},
        {"'colo' model", [](TestParamValues& v) { v.colour.model = 1; }, false},
        {"'bool' by truth", [](TestParamValues& v) { v.flag = 7; }, true},
        {"'qf16' not compared", [](TestParamValues& v) { v.fix16 = 1; }, true},
        {"'dire' not compared", [](TestParamValues& v) { v.direction.x = 1; }, true},
        {"'ROTA' not compared", [](TestParamValues& v) { v.rotation.m[0][0] = 1; }, true},
        {"'c255' not compared", [](TestParamValues& v) { v.ctext.text[0] = 'x'; }, true},
    };
    for (const auto& test : cases) {
        // A fresh pair for each case keeps earlier changes from adding up.
        auto a = Make(full_);
        auto b = Make(full_);
        // Both flags start as true so that the 'bool' case compares 1 with 7: different bytes,
        // same truth. Against 0 the blocks would differ.
        Values(*a).flag = 1;
        Values(*b).flag = 1;
        test.change(Values(*b));
        EXPECT_EQ(ParamBlocksEqual(a.get(), b.get()), test.equal) << test.what;
    }
    auto full = Make(full_);
    auto plain = Make(plain_);
    EXPECT_FALSE(ParamBlocksEqual(full.get(), plain.get())) << "another component";
    auto one = Make(com_);
    auto two = Make(com_);
    EXPECT_TRUE(ParamBlocksEqual(one.get(), two.get()));
    EXPECT_FALSE(ParamBlocksEqual(one.get(), full.get()));
}

TEST_F(ParamInstanceTest, AStoredComponentReadsBackEqual) {
    TestMapKind maps;
    auto source = Make(full_);
    TestParamValues& v = Values(*source);
    v.lng = -3;
    v.v3 = {1, 2, 3};
    v.colour = {0, 0x10000, 0, 0x8000, 0};
    std::strcpy(v.cstring, "stored");
    v.list = new TParamTextList;
    auto* map = static_cast<TestMap*>(GetParamMapFactory()->create(ParamType::kMovieMap));
    map->value = 9;
    v.movieMap = map;
    std::string text = Stored(source.get());
    // rfind with position 0 matches only at the start, so this checks the prefix: the family's
    // block with the component's block nested in it.
    EXPECT_EQ(text.rfind("tfam {\r\n tcmp {\r\n", 0), 0u) << text;

    RMemoryStream stream(text.c_str());
    std::unique_ptr<TComponentInstance> read(ReadComponentBlock(stream, 0, 0));
    auto* copy = dynamic_cast<TParamComponentInstance*>(read.get());
    ASSERT_NE(copy, nullptr);
    // The comparison passes over some types, so the string and the map are checked separately, and
    // writing the copy again must give the same text.
    EXPECT_TRUE(ParamBlocksEqual(source.get(), copy));
    EXPECT_STREQ(Values(*copy).cstring, "stored");
    ASSERT_NE(Values(*copy).movieMap, nullptr);
    EXPECT_EQ(static_cast<TestMap*>(Values(*copy).movieMap)->value, 9);
    EXPECT_EQ(Stored(copy), text);

    EXPECT_EQ(Stored(nullptr), "void 0\r\n");
    // Both reads use one stream: the first consumes just "void 0" and gives null, leaving the
    // position at the block that the second read turns into an instance.
    RMemoryStream none("void 0 tfam { tcmp { lng  4 } }");
    EXPECT_EQ(ReadComponentBlock(none, 0, 0), nullptr);
    std::unique_ptr<TComponentInstance> next(ReadComponentBlock(none, 0, 0));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Values(*dynamic_cast<TParamComponentInstance*>(next.get())).lng, 4);
}

TEST_F(ParamInstanceTest, ListsKeepEmptySlotsAndSkipUnknownComponents) {
    auto first = Make(full_);
    Values(*first).lng = 21;
    auto last = Make(plain_);
    Values(*last).lng = 22;
    Values(*first).list = new TParamTextList;
    Values(*last).list = new TParamTextList;
    plain_->SetResourceID(140);  // storable parameters for the plain one too
    PointerList list;
    // The list only borrows these pointers; the unique_ptrs go on owning the instances.
    list.Append(first.get());
    list.Append(nullptr);
    list.Append(last.get());
    RMemoryStream out;
    WriteComponentList(out, FourCharCode("list"), list);
    std::string text = TextOf(out);
    EXPECT_NE(text.find("void {\r\n"), std::string::npos) << text;

    // An unknown component between them is skipped with its block.
    size_t at = text.find("void");
    text.insert(at, "gone { lng  5 }\r\n");
    RMemoryStream in(text.c_str());
    // The list's own tag is taken off first, because ReadComponentInstances starts at the body
    // behind it.
    TaggedText::GetToken(in);
    PointerList read;
    ReadComponentInstances(in, kTestFamily, read);
    // Positions count from 1. The empty slot keeps its place at 2, while the unknown component
    // takes none, so the last one is at 3 and not 4.
    ASSERT_EQ(read.Count(), 3);
    EXPECT_EQ(read.At(2), nullptr);
    auto* a = static_cast<TParamComponentInstance*>(read.At(1));
    auto* c = static_cast<TParamComponentInstance*>(read.At(3));
    EXPECT_EQ(Values(*a).lng, 21);
    EXPECT_EQ(Values(*c).lng, 22);
    EXPECT_EQ(static_cast<TestExtensionData*>(a->GetData())->invalidations, 1);
    // The instances read into the list belong to the caller, hence the explicit deletes.
    delete a;
    delete c;

    RMemoryStream again(text.c_str());
    TaggedText::GetToken(again);
    // Given the same text, ReadComponentList returns a single instance, the first one, with lng
    // 21.
    std::unique_ptr<TComponentInstance> only(ReadComponentList(again, kTestFamily));
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(Values(*dynamic_cast<TParamComponentInstance*>(only.get())).lng, 21);
}

}  // namespace
