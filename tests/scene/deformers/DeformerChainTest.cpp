/*
 * Checks a chain that runs records through a list of deformers, each pass feeding the next, and
 * that can also fold the deformers' linear inverses into one map. Each test fills a holder that
 * owns the deformers, builds a chain over the holder's pointer list and gathers what the chain
 * hands to a callback. Deformers from the test library, framed ones and a witness that notes its
 * input array are mixed to reach the different paths, including passes that fail midway. The
 * holder has to outlive its chain.
 */
#include <optional>

#include "foundation/failure/Failure.h"
#include "scene/deformers/DeformerChain.h"
#include "tests/scene/deformers/DeformerTestSupport.h"

namespace {

using namespace deformer_test;

// The deformers handed to a chain, owned by the test.
struct Deformers {
    // The raw pointer is listed before the move empties the unique_ptr. It stays valid when the
    // vector grows, because only the owning pointers are moved and not the deformers.
    void Add(std::unique_ptr<TDeformerComponent> deformer) {
        list.Append(deformer.get());
        owned.push_back(std::move(deformer));
    }
    PointerList list;
    std::vector<std::unique_ptr<TDeformerComponent>> owned;
};

std::unique_ptr<TDeformerComponent> Framed(const FixedMatrix3& matrix, const FixedVector3& t) {
    return std::make_unique<TFramedDeformerComponent>(matrix, t);
}

// Notes the array each call hands it, then passes the records on unchanged.
class ArrayWitness : public TDeformerComponent {
public:
    explicit ArrayWitness(std::vector<const ElementArray*>* seen) : seen_(seen) {}
    // A clone writes to the same list as its original, so its calls would be noted as well.
    TDeformerComponent* CloneDeformer(int32_t) override { return new ArrayWitness(seen_); }
    void DeformFacets(const ElementArray& facets, const FixedNumber*, KVDeformRecordProc callback,
                      void* data) override {
        seen_->push_back(&facets);
        // Element arrays count from 1, so the last index is Count() itself.
        for (int32_t i = 1; i <= facets.Count(); ++i)
            callback(const_cast<void*>(facets.At(i)), data);
    }

private:
    std::vector<const ElementArray*>* seen_;
};

const std::vector<FacetRecord> kFacets = {Facet(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)),
                                          Facet(V(1, 1, 1), V(2, 1, 1), V(1, 2, 1))};

class DeformerChainTest : public DeformerTest {
protected:
    std::unique_ptr<TDeformerComponent> Moving(const FixedVector3& offset, bool fail = false) {
        std::unique_ptr<TDeformerComponent> move = NewDeformer(kMove);
        const uint8_t failing = fail ? 1 : 0;
        move->SetParamByTag(kOffsetTag, &offset);
        move->SetParamByTag(kFailTag, &failing);
        return move;
    }
    // A bend adds amount * x^2 to z, so it has no linear inverse.
    std::unique_ptr<TDeformerComponent> Bending(double amount) {
        std::unique_ptr<TDeformerComponent> bend = NewDeformer(kBend);
        const FixedNumber value = Raw(amount);
        bend->SetParamByTag(kAmountTag, &value);
        return bend;
    }
};

TEST_F(DeformerChainTest, TheCombinedMapComposesTheInversesUntilOneIsMissing) {
    struct Case {
        const char* name;
        // The cases hold makers instead of deformers, because an initializer list can only copy
        // its elements and a unique_ptr cannot be copied.
        std::vector<std::function<std::unique_ptr<TDeformerComponent>()>> deformers;
        bool linear;
        FixedMatrix3 matrix;
        FixedVector3 translation;
    };
    // Its inverse scales by (0.5, 0.25, 1) and moves by (-1/2, -2/4, -3/1) = (-0.5, -0.5, -3); the
    // shift's -5 then makes z -8.
    auto scale = [] { return Framed(Diagonal(2, 4, 1), V(1, 2, 3)); };
    auto part = [this] { return NewDeformer(kPart); };
    auto bend = [this] { return Bending(1); };
    // The zero on the diagonal flattens z, so this matrix has no inverse and the whole chain must
    // answer false.
    auto flat = [] { return Framed(Diagonal(1, 1, 0), V(0, 0, 0)); };
    auto shift = [] { return Framed(Diagonal(1, 1, 1), V(0, 0, 5)); };
    const Case cases[] = {
        {"none", {}, true, Diagonal(1, 1, 1), V(0, 0, 0)},
        {"part", {part}, true, Diagonal(1, 1, 1), V(0, 0, 0)},
        // S2 * S1 and S2 * t1 + t2: (0.5, 0.25, 1) then a shift back by 5.
        {"frames", {scale, part, shift}, true, Diagonal(0.5, 0.25, 1), V(-0.5, -0.5, -8)},
        {"bend", {scale, bend}, false, {}, {}},
        {"singular", {part, flat}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deformers deformers;
        for (const auto& make : c.deformers) deformers.Add(make());
        const TDeformerChain chain(&deformers.list);
        // The sevens would show up if the chain answered true without writing its outputs, which
        // matters most for the empty chain.
        FixedMatrix3 matrix = Diagonal(7, 7, 7);
        FixedVector3 translation = V(7, 7, 7);
        ASSERT_EQ(chain.GetLinearMap(&matrix, &translation), c.linear);
        if (!c.linear) continue;
        EXPECT_TRUE(matrix.Equal(&c.matrix));
        EXPECT_EQ(XYZ(translation), XYZ(c.translation));
    }
}

// The deformers are separate objects with equal settings, so equality cannot rest on their
// addresses. The third chain differs in one matrix element of its last deformer, and the chain
// over a null list has no deformers at all.
TEST_F(DeformerChainTest, ChainsCompareDeformerByDeformer) {
    Deformers one, same, other;
    one.Add(Bending(1));
    one.Add(Framed(Diagonal(2, 2, 2), V(0, 0, 0)));
    same.Add(Bending(1));
    same.Add(Framed(Diagonal(2, 2, 2), V(0, 0, 0)));
    other.Add(Bending(1));
    other.Add(Framed(Diagonal(2, 2, 3), V(0, 0, 0)));
    const TDeformerChain a(&one.list), b(&same.list), c(&other.list), shorter(nullptr);
    EXPECT_TRUE(a.IsEqualTo(b));
    EXPECT_FALSE(a.IsEqualTo(c));
    EXPECT_FALSE(a.IsEqualTo(shorter));
}

// No deformer passes the records on; one deformer gets the input itself; more get each
// pass's result in turn, the records coming out deformed by all of them in order.
TEST_F(DeformerChainTest, RecordsPassThroughEveryDeformerInOrder) {
    const ElementArray input = FacetArray(kFacets);
    Collected<FacetRecord> unchanged;
    TDeformerChain(nullptr).ForEachDeformedFacet(input, nullptr, Collected<FacetRecord>::Add,
                                                 &unchanged);
    ASSERT_EQ(unchanged.records.size(), 2u);
    EXPECT_TRUE(SameRecord(unchanged.records[1], kFacets[1]));

    std::vector<const ElementArray*> seen;
    for (int32_t count : {1, 2}) {
        seen.clear();
        Deformers deformers;
        for (int32_t i = 0; i < count; ++i) deformers.Add(std::make_unique<ArrayWitness>(&seen));
        Collected<FacetRecord> out;
        TDeformerChain(&deformers.list)
            .ForEachDeformedFacet(input, nullptr, Collected<FacetRecord>::Add, &out);
        EXPECT_EQ(out.records.size(), 2u);
        ASSERT_EQ(seen.size(), static_cast<size_t>(count));
        // The first pass must see the caller's own array, so the addresses are compared and not
        // the contents. The second pass has to get a different array, holding the first pass's
        // results.
        EXPECT_EQ(seen[0], &input);
        if (count == 2) {
            EXPECT_NE(seen[1], &input);
        }
    }

    // Scaled by 2, then moved by (1, 2, 3): order matters.
    Deformers deformers;
    deformers.Add(Framed(Diagonal(2, 2, 2), V(0, 0, 0)));
    deformers.Add(Moving(V(1, 2, 3)));
    Collected<FacetRecord> facets;
    TDeformerChain chain(&deformers.list);
    chain.ForEachDeformedFacet(input, nullptr, Collected<FacetRecord>::Add, &facets);
    ASSERT_EQ(facets.records.size(), 2u);
    // The vertex (2, 1, 1) is doubled to (4, 2, 2) and then moved to (5, 4, 5). The other order
    // would give (6, 6, 8).
    EXPECT_EQ(XYZ(facets.records[1].vertices[1].position), XYZ(V(5, 4, 5)));
    Collected<PatchRecord> patches;
    chain.ForEachDeformedPatch(PatchArray({Patch(1)}), nullptr, Collected<PatchRecord>::Add,
                               &patches);
    ASSERT_EQ(patches.records.size(), 1u);
    // The point at index 15 starts at (3, 3, 0): doubled it is (6, 6, 0), and moved it is (7, 8,
    // 3).
    EXPECT_EQ(XYZ(patches.records[0].points[15]), XYZ(V(7, 8, 3)));
}

// A pass that fails after the first one had produced its records (a subdivided bend, then a
// move that fails after one record) frees every list on the way out: the sanitizer's leak
// check at exit sees none of them.
TEST_F(DeformerChainTest, AFailingSecondPassLeavesNothingBehind) {
    Deformers deformers;
    deformers.Add(Bending(4));
    deformers.Add(Moving(V(0, 0, 1), true));
    TDeformerChain chain(&deformers.list);
    Collected<FacetRecord> out;
    const std::optional<CaughtFailure> failure = CatchFailure([&] {
        chain.ForEachDeformedFacet(FacetArray(kFacets), nullptr, Collected<FacetRecord>::Add, &out);
    });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->code, kTestDeformerFailure);
    // The move gives out one record before it fails, yet none arrives here: the caller sees
    // nothing of a last pass that did not finish.
    EXPECT_TRUE(out.records.empty());
    // Only the move has a list operation to count, so 1 shows that the second pass was reached;
    // the bend went through the host's subdivision.
    EXPECT_EQ(State().facetLists, 1);
}

// Subdivision may multiply each record by 2^17; a pass that would hold more records than
// the chain allows fails with -108, also when the records come from an extension's list.
TEST_F(DeformerChainTest, APassBeyondTheRecordBoundFails) {
    const FixedNumber fine = Raw(30000);
    for (bool fromExtension : {false, true}) {
        SCOPED_TRACE(fromExtension);
        // The move's records come from the extension's list operation and the bend's from the
        // host's subdivision, so the bound is tested on both sources.
        Deformers deformers;
        if (fromExtension)
            deformers.Add(Moving(V(1, 0, 0)));
        else
            deformers.Add(Bending(1));
        // A second deformer is needed so that the first pass's results have to be held for another
        // pass.
        deformers.Add(Framed(Diagonal(1, 1, 1), V(0, 0, 0)));
        // The limit is one record and the input has two facets, so the first pass exceeds it even
        // if nothing is subdivided.
        TDeformerChain chain(&deformers.list, 1);
        Collected<FacetRecord> out;
        const std::optional<CaughtFailure> failure = CatchFailure([&] {
            chain.ForEachDeformedFacet(FacetArray(kFacets), &fine, Collected<FacetRecord>::Add,
                                       &out);
        });
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->code, kFailOutOfMemory);
        EXPECT_TRUE(out.records.empty());
    }
}

}  // namespace
