/*
 * Checks how objects are made from a class name or from a 32-bit class ID. Creators are filed by
 * name at namespace scope, so they are in place before a test body runs. A class ID takes one step
 * more: a table turns the ID into a name, and that name is then looked up among the creators. The
 * ID table and the last missing name outlive a single call, so the ID tests start the table afresh
 * on both sides of each test. Created objects belong to the caller, who has to delete them.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/objects/ClassRegistry.h"
#include "tests/support/foundation/FailureTestHelpers.h"

namespace {

class RegistryWidget : public RObject {};
class RegistryOther : public RObject {};

// A creator that makes nothing, as a broken class might.
class NothingCreator final : public RClassCreator {
public:
    explicit NothingCreator(const char* name) : RClassCreator(name) {}
    RObject* Create() const override { return nullptr; }
};
// Constructing the creator is what files it: a lookup of this name finds it and fails on its null
// result, while an unfiled name just gives null.
const NothingCreator gNothingCreator("RegistryNothing");

}  // namespace

REGISTER_CLASS(RegistryWidget)
REGISTER_CLASS(RegistryOther)
REGISTER_CLASS_AS(RegistryWidget, RegistryAlias)
// The same name twice: the first creator filed is the one found.
REGISTER_CLASS_AS(RegistryWidget, RegistryTwice)
REGISTER_CLASS_AS(RegistryOther, RegistryTwice)

namespace {

// Takes ownership of the object and deletes it whatever its type. Null gives false, because the
// cast of null is null and deleting null does nothing.
template <typename Class>
bool Creates(RObject* object) {
    bool right = dynamic_cast<Class*>(object) != nullptr;
    delete object;
    return right;
}

constexpr uint32_t kWidgetId = 0x77646774;   // 'wdgt'
constexpr uint32_t kMissingId = 0x6D697373;  // 'miss'

class ClassIdTest : public testing::Test {
protected:
    void SetUp() override { StartClassIdTable(); }
    void TearDown() override { StartClassIdTable(); }
};

TEST(ClassRegistryTest, HashFollowsTheBytesAndTheirPositions) {
    // The sums are folded to one byte at the end. Eight A's XOR to 0x3F3F, and 0x3F ^ 0x3F is 0; a
    // ninth makes it 0x3F7E, which folds to 0x41. For "A\x80" the sign-extended byte leaves
    // 0xFF41, and 0xFF ^ 0x41 is 0xBE.
    struct Case {
        const char* text;
        uint8_t hash;
    } cases[] = {
        {"", 0x00},          {"A", 0x41}, {"AB", 0xC5},  // 0x41 ^ (0x42 << 1)
        {"A\x80", 0xBE},      // a high byte is sign-extended and folds its high half down
        {"AAAAAAAA", 0x00},   // shifts 0..7 cancel out in the low byte
        {"AAAAAAAAA", 0x41},  // the ninth byte is shifted by 0 again
    };
    for (const Case& c : cases) EXPECT_EQ(HashClassName(c.text), c.hash) << c.text;
}

TEST(ClassRegistryTest, CreatesByNameIgnoringCase) {
    EXPECT_TRUE(Creates<RegistryWidget>(CreateObjectByClassName("RegistryWidget")));
    EXPECT_TRUE(Creates<RegistryWidget>(CreateObjectByClassName("registrywidget")));
    EXPECT_TRUE(Creates<RegistryWidget>(CreateObjectByClassName("REGISTRYALIAS")));
    EXPECT_TRUE(Creates<RegistryWidget>(CreateObjectByClassName("RegistryTwice")));
    // An unknown or empty name is an ordinary null answer here; the OrFail variant raises for it
    // instead.
    EXPECT_EQ(CreateObjectByClassName("RegistryUnknown"), nullptr);
    EXPECT_EQ(CreateObjectByClassName(""), nullptr);
}

TEST(ClassRegistryTest, CreatorsKeepTheirNameUpperCased) {
    EXPECT_STREQ(gNothingCreator.GetClassName().GetBuffer(), "REGISTRYNOTHING");
}

TEST(ClassRegistryTest, NameFailures) {
    // A creator that was found but makes nothing raises, so it can't be mistaken for an unknown
    // name.
    EXPECT_EQ(RaisedCode([] { CreateObjectByClassName("RegistryNothing"); }), kFailNullObject);
    std::string tooLong(32, 'X');
    EXPECT_EQ(RaisedCode([&] { CreateObjectByClassName(tooLong.c_str()); }), kFailStringTooLong);
    EXPECT_EQ(RaisedCode([] { CreateObjectByClassNameOrFail("RegistryUnknown"); }),
              kFailClassNameNotRegistered);
    // The missing name is kept as the caller spelled it, although creators hold theirs in upper
    // case.
    EXPECT_STREQ(GetLastMissingClassName().GetBuffer(), "RegistryUnknown");
    EXPECT_TRUE(Creates<RegistryWidget>(CreateObjectByClassNameOrFail("registryWIDGET")));
}

TEST_F(ClassIdTest, RegistersLooksUpAndReplacesNames) {
    // Starts with a known text to show that a failed lookup doesn't touch the output string.
    RString31 name("unchanged");
    EXPECT_FALSE(LookupClassNameById(kWidgetId, name));
    EXPECT_STREQ(name.GetBuffer(), "unchanged");

    RegisterClassId("RegistryOther", kWidgetId);
    RegisterClassId("RegistryWidget", kWidgetId);
    EXPECT_TRUE(LookupClassNameById(kWidgetId, name));
    EXPECT_STREQ(name.GetBuffer(), "RegistryWidget");
    EXPECT_TRUE(Creates<RegistryWidget>(CreateObjectByClassId(kWidgetId)));

    StartClassIdTable();
    EXPECT_FALSE(LookupClassNameById(kWidgetId, name));
}

TEST_F(ClassIdTest, RegistrationFailuresLeaveTheTableAlone) {
    EXPECT_EQ(RaisedCode([] { RegisterClassId("", kWidgetId); }), kFailEmptyClassName);
    EXPECT_EQ(kFailEmptyClassName, -32768);
    EXPECT_EQ(RaisedCode([] { RegisterClassId(nullptr, kWidgetId); }), kFailEmptyClassName);
    std::string tooLong(32, 'X');
    EXPECT_EQ(RaisedCode([&] { RegisterClassId(tooLong.c_str(), kWidgetId); }), kFailStringTooLong);
    RString31 name;
    EXPECT_FALSE(LookupClassNameById(kWidgetId, name));
}

TEST_F(ClassIdTest, CreationFailuresByClassId) {
    EXPECT_EQ(RaisedCode([] { CreateObjectByClassId(kMissingId); }), kFailClassIDNotRegistered);
    EXPECT_EQ(static_cast<uint16_t>(kFailClassIDNotRegistered), 35524);

    // Registering an ID doesn't check that its name has a creator; the gap shows when an object is
    // asked for.
    RegisterClassId("RegistryNoCreator", kMissingId);
    EXPECT_EQ(RaisedCode([] { CreateObjectByClassId(kMissingId); }), kFailClassNameNotRegistered);
    EXPECT_EQ(static_cast<uint16_t>(kFailClassNameNotRegistered), 35525);
    EXPECT_STREQ(GetLastMissingClassName().GetBuffer(), "RegistryNoCreator");
}

TEST_F(ClassIdTest, ANameWinsOverTheClassId) {
    RegisterClassId("RegistryOther", kWidgetId);
    EXPECT_TRUE(Creates<RegistryWidget>(CreateObjectByIdOrName(kWidgetId, "RegistryWidget")));
    EXPECT_TRUE(Creates<RegistryOther>(CreateObjectByIdOrName(kWidgetId, "")));
    EXPECT_EQ(RaisedCode([] { CreateObjectByIdOrName(kMissingId, ""); }),
              kFailClassIDNotRegistered);
}

}  // namespace
