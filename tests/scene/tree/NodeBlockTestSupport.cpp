/*
 * Support for tests that write node blocks as text, read them back and look into them. Some
 * functions turn nodes into text and text into groups or field tags, while the fixture registers a
 * deformer family and routes alerts to itself. The alert hook is a plain function, so it finds the
 * running fixture through a static pointer that is set only between SetUp and TearDown.
 */
#include "tests/scene/tree/NodeBlockTestSupport.h"

#include <sstream>

#include "foundation/hooks/FoundationHooks.h"
#include "scene/tree/NodeConversion.h"
#include "tests/support/foundation/FailureTestHelpers.h"
#include "tests/support/foundation/TaggedTextTestSupport.h"

namespace node_block_test {

std::string Written(TTree& node) {
    RMemoryStream stream;
    node.WriteTo(stream);
    return test_support::Written(stream);
}

int16_t ReadGroup(const std::string& block, Owned<TGroup>& group, TSceneFace* scene) {
    // The caller's owner takes the group before reading starts, so a read that ends in a failure
    // still leaves the group there to be inspected and released.
    group.reset(CreateGroup());
    group->CreateConversionRecord();
    group->GetConversionRecord()->scene = scene;
    test_support::TextSource source(block);
    return RaisedCode([&] { group->ReadAfterToken(source.stream()); });
}

// Line by line: the writer puts each field on a line of its own.
std::vector<std::string> FieldTags(const std::string& block) {
    std::vector<std::string> tags;
    std::istringstream lines(block);
    int32_t depth = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        // Tested before this line's own braces are counted: the opening line is seen at depth 0
        // and skipped, while a field that opens a nested block is seen at depth 1 and kept.
        if (depth == 1 && first != "}") tags.push_back(first);
        for (std::string word = first;;) {
            if (word == "{") ++depth;
            if (word == "}") --depth;
            if (!(words >> word)) break;
        }
    }
    return tags;
}

std::string NestedGroups(int32_t depth) {
    std::string text;
    // Depth 2 gives "gr { so { gr { } } } "; depth 1 or less gives just the empty group.
    for (int32_t i = 1; i < depth; ++i) text += "gr { so { ";
    text += "gr { } ";
    for (int32_t i = 1; i < depth; ++i) text += "} } ";
    return text;
}

constexpr uint32_t kDeformerFamily = FourCharCode("defo");
constexpr uint32_t kTestDeformer = FourCharCode("tdfm");

// A deformer of a built-in component: its copies keep the component's record, which the
// copy of a component without extension does not carry over by itself.
class RecordedDeformer final : public TDeformerComponent {
public:
    TDeformerComponent* CloneDeformer(int32_t mode) override {
        auto* copy = new RecordedDeformer;
        CopyDeformerInto(copy, mode);
        copy->SetRecord(GetRecord());
        return copy;
    }
};

TComponentInstance* NewPlainDeformer() {
    return new RecordedDeformer;
}

void NodeBlockTest::StartLinksAndDeformers() {
    StartLinks();
    registry_->RegisterFamily("Deformers", kDeformerFamily, nullptr, nullptr, kNoDefaultComponent,
                              nullptr);
    registry_->RegisterBuiltInComponent(kDeformerFamily, "Test", kTestDeformer, NewPlainDeformer,
                                        "", nullptr, 0);
}

std::unique_ptr<TDeformerComponent> NodeBlockTest::NewDeformer() {
    TComponentInstance* made = registry_->CreateInstance(kDeformerFamily, kTestDeformer);
    // The expectation does not stop the test, so a null result is still returned, as an empty
    // pointer.
    EXPECT_NE(made, nullptr);
    return std::unique_ptr<TDeformerComponent>(static_cast<TDeformerComponent*>(made));
}

NodeBlockTest* NodeBlockTest::current_ = nullptr;

void NodeBlockTest::SetUp() {
    LinkTest::SetUp();
    // Must be set before an alert can reach the hook, which dereferences it unchecked.
    current_ = this;
    GetFoundationHooks().alerts.showAlertWithParams = ScriptedAlert;
}

void NodeBlockTest::TearDown() {
    current_ = nullptr;
    LinkTest::TearDown();
}

int16_t NodeBlockTest::ScriptedAlert(int16_t alert, std::string_view, std::string_view,
                                     std::string_view, bool) {
    current_->alertsShown_.push_back(alert);
    return current_->alertAnswer_;
}

}  // namespace node_block_test
