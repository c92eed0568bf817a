/*
 * Tests the list that holds a scene's masters, apart from any scene: naming and announcing on
 * insertion, the conditions for removal, and who deletes what. Insertion hands a master to the
 * list, Remove and Release hand it back, and purging or deleting the list deletes masters. The
 * test scene collects the notices, and each logged master writes its name to deleted_ as it dies.
 */
#include "scene/masters/SceneMasterList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/strings/FixedStrings.h"
#include "scene/masters/NotificationCodes.h"
#include "tests/scene/masters/MasterTestSupport.h"
#include "tests/support/scene/TestScene.h"

namespace {

using master_test::MasterTest;
using master_test::TTestMaster;

// Logs its name when it is deleted.
class TLoggedMaster final : public TTestMaster {
public:
    explicit TLoggedMaster(std::vector<std::string>* deleted) : deleted_(deleted) {}
    // The name lives in the base class, which is still whole while this destructor body runs.
    ~TLoggedMaster() override {
        RString31 name;
        GetName(name);
        deleted_->emplace_back(name.GetBuffer(), name.GetByteLength());
    }

private:
    std::vector<std::string>* deleted_;
};

class SceneMasterListTest : public MasterTest {
protected:
    // The caller owns the result until it is inserted. Tests clear the notices after making their
    // masters, so that these setters leave no trace in the comparison.
    TLoggedMaster* NewMaster(const char* name, uint32_t usage) {
        auto* master = new TLoggedMaster(&deleted_);
        master->SetScene(&scene_);
        RString31 text;
        text.AssignNulTerminated(name);
        master->SetName(text);
        master->SetUsageCount(usage);
        return master;
    }
    std::string Name(int32_t index) {
        RString31 name;
        list_->GetInd(index)->GetName(name);
        return std::string(name.GetBuffer(), name.GetByteLength());
    }

    // Members are destroyed in reverse order: the list goes first, while the scene and this log,
    // which its masters point to, still exist.
    std::vector<std::string> deleted_;
    TTestScene scene_;
    std::unique_ptr<TSceneMasterList> list_ = std::make_unique<TSceneMasterList>(&scene_);
};

TEST_F(SceneMasterListTest, InsertedMastersAreRenamedStartUnusedAndAreAnnounced) {
    TLoggedMaster* first = NewMaster("Cube", 3);
    TLoggedMaster* second = NewMaster("Cube", 2);
    scene_.notices.clear();
    list_->Insert(first);
    list_->Insert(second);

    // The first master keeps its name, yet a rename is announced for it too, ahead of the
    // insertion.
    EXPECT_EQ(scene_.notices,
              (std::vector<NotificationRecord>{{&scene_, kNoticeMasterRenamed, first},
                                               {&scene_, kNoticeMasterInserted, first},
                                               {&scene_, kNoticeMasterRenamed, second},
                                               {&scene_, kNoticeMasterInserted, second}}));
    EXPECT_EQ(Name(2), "Cube 1");
    EXPECT_EQ(second->GetUsageCount(), 0u);
    RString31 name;
    name.AssignNulTerminated("Cube 1");
    EXPECT_EQ(list_->GetNamed(name), second);
    // Lookup heeds case, so "cube" does not find "Cube".
    name.AssignNulTerminated("cube");
    EXPECT_EQ(list_->GetNamed(name), nullptr);
}

TEST_F(SceneMasterListTest, OnlyUnusedMastersLeaveAndOnlyPurgingDeletesThem) {
    TLoggedMaster* used = NewMaster("used", 0);
    TLoggedMaster* unused = NewMaster("unused", 0);
    TLoggedMaster* spare = NewMaster("spare", 0);
    for (TLoggedMaster* master : {used, unused, spare}) list_->Insert(master);
    // Has to follow the insertion, which sets the count to 0.
    used->SetUsageCount(1);
    std::unique_ptr<TLoggedMaster> outside(NewMaster("outside", 0));
    scene_.notices.clear();

    // In use, not in the list and null: three calls that change nothing and send no notice.
    list_->Remove(used);
    list_->Remove(outside.get());
    list_->Remove(nullptr);
    list_->Remove(unused);
    EXPECT_EQ(scene_.notices,
              (std::vector<NotificationRecord>{{&scene_, kNoticeMasterRemoved, unused}}));
    EXPECT_TRUE(deleted_.empty());
    // The removed master is now the test's own. It dies at the end of the test, after the last
    // look at the log.
    std::unique_ptr<TLoggedMaster> removed(unused);

    list_->PurgeUnused();
    EXPECT_EQ(deleted_, (std::vector<std::string>{"spare"}));
    ASSERT_EQ(list_->GetCount(), 1);
    EXPECT_EQ(list_->GetInd(1), used);

    // Deleting the list deletes what is left in it, even a master still marked as used.
    list_.reset();
    EXPECT_EQ(deleted_, (std::vector<std::string>{"spare", "used"}));
}

TEST_F(SceneMasterListTest, ReleasedMastersAreTheCallers) {
    std::unique_ptr<TLoggedMaster> master(NewMaster("kept", 0));
    list_->Insert(master.get());
    // Empties the list without deleting. It must come before the list dies, or the master would be
    // deleted both by the list and by the smart pointer.
    list_->Release();
    EXPECT_EQ(list_->GetCount(), 0);
    list_.reset();
    EXPECT_TRUE(deleted_.empty());
}

}  // namespace
