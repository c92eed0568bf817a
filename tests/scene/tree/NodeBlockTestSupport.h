#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene/deformers/DeformerComponent.h"
#include "scene/tree/Group.h"
#include "scene/tree/Instance.h"
#include "tests/scene/links/LinkTestSupport.h"
#include "tests/scene/tree/GroupTestSupport.h"

namespace node_block_test {

using group_test::Owned;

// The format version written and read while it lives.
class FormatVersion {
public:
    explicit FormatVersion(int16_t version) : saved_(gTaggedTextVersion) {
        gTaggedTextVersion = version;
    }
    ~FormatVersion() { gTaggedTextVersion = saved_; }
    FormatVersion(const FormatVersion&) = delete;
    FormatVersion& operator=(const FormatVersion&) = delete;

private:
    int16_t saved_;
};

// An instance of a camera or light kind, as the children's writer sees one.
class KindInstance final : public TInstance {
public:
    explicit KindInstance(int16_t kind) : kind_(kind) {}
    TTreeBase* Clone(int16_t, CloneMap*) override { return nullptr; }
    int16_t GetInstanceKind() override { return kind_; }
    uint32_t GetTag() const override {
        return kind_ == kCameraKind ? FourCharCode("ca  ") : FourCharCode("li  ");
    }

private:
    int16_t kind_;
};

// The node block as WriteTo writes it.
std::string Written(TTree& node);
// A group read from the block with a conversion record of its own (as the scene reader
// gives the universe) naming the scene; the code of the failure that ended the read, or 0.
int16_t ReadGroup(const std::string& block, Owned<TGroup>& group, TSceneFace* scene = nullptr);
// The tags of the block's own fields, in order (not those of the blocks inside it).
std::vector<std::string> FieldTags(const std::string& block);
// Groups nested depth deep, the innermost empty.
std::string NestedGroups(int32_t depth);

// Node block tests: links and behaviours from the test libraries; alerts go to a script
// that records their ids and gives the scripted answer.
class NodeBlockTest : public LinkTest {
public:
    using LinkTest::NewBehaviour;
    using LinkTest::NewLink;
    // Starts the links and adds a deformer family with one built-in component, which has
    // no parameters.
    void StartLinksAndDeformers();
    std::unique_ptr<TDeformerComponent> NewDeformer();

protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<int16_t> alertsShown_;
    int16_t alertAnswer_ = 1;

private:
    static int16_t ScriptedAlert(int16_t alert, std::string_view, std::string_view,
                                 std::string_view, bool);
    static NodeBlockTest* current_;
};

}  // namespace node_block_test
