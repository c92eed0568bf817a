/*
 * Checks OrientFaces against a plain version of the same rule that scans the whole face list again
 * and again. Each random triangle list is built into two separate graphs, because orienting
 * changes vertices, edges, normals and marks in place. One graph goes to OrientFaces and the other
 * to the reference, and the vertex order and normal sign of the faces must then agree one by one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "scene/mesh/MeshRecords.h"

namespace {

// A face graph built from triangles of grid points: one vertex record per position, edge
// records shared by at most two faces (by the edge rule), faces linked in list order.
class FaceGraph {
public:
    explicit FaceGraph(const std::vector<std::array<int32_t, 3>>& triangles) {
        for (const auto& t : triangles) {
            MeshVertex* v[3] = {Vertex(t[0]), Vertex(t[1]), Vertex(t[2])};
            faces_.push_back(MakeFaceKey(v[0], v[1], v[2], FixedVector3{0, 0, 0x10000}));
            MeshFace* face = &faces_.back();
            face->order = static_cast<int32_t>(faces_.size()) - 1;
            if (faces_.size() > 1) faces_[faces_.size() - 2].nextFace = face;
            // Edge k runs from vertex k to vertex k + 1, with 2 wrapping to 0. The flip in the
            // reference keeps this pairing.
            for (int32_t k = 0; k < 3; ++k) face->edges[k] = Edge(*v[k], *v[(k + 1) % 3], face);
        }
    }

    MeshFace* First() { return &faces_.front(); }
    int32_t Count() const { return static_cast<int32_t>(faces_.size()); }
    // Each face's vertices, as grid point numbers, and whether its normal was negated.
    std::vector<std::tuple<int32_t, int32_t, int32_t, bool>> Result() const {
        // The normal's sign is compared along with the vertices, so a face that was turned without
        // negating its normal still counts as a difference.
        std::vector<std::tuple<int32_t, int32_t, int32_t, bool>> result;
        for (const MeshFace& f : faces_)
            result.emplace_back(f.vertices[0]->position.x, f.vertices[1]->position.x,
                                f.vertices[2]->position.x, f.normal.z < 0);
        return result;
    }

private:
    // Makes the record on first use, so triangles naming the same point share one vertex. The
    // point number is stored as raw x, from which Edge and Result read it back.
    MeshVertex* Vertex(int32_t point) {
        auto [it, added] = vertices_.try_emplace(point, nullptr);
        if (added) {
            store_.push_back(MakeVertexKey(FixedVector3{point, point % 7, 0}, FixedVector3{}));
            it->second = &store_.back();
        }
        return it->second;
    }

    MeshEdge* Edge(const MeshVertex& a, const MeshVertex& b, MeshFace* face) {
        const MeshEdge key = MakeEdgeKey(a, b, face);
        // Sorting the two point numbers puts both directions of an edge under one key. A chain may
        // hold several records for one pair of points: when MatchEdge accepts none of them, a new
        // one is added.
        std::vector<MeshEdge*>& chain = edges_[std::minmax(a.position.x, b.position.x)];
        for (MeshEdge* edge : chain)
            if (MatchEdge(edge, key)) return edge;
        edgeStore_.push_back(key);
        chain.push_back(&edgeStore_.back());
        return chain.back();
    }

    std::map<int32_t, MeshVertex*> vertices_;
    // The records live in deques because faces, edges and maps keep pointers to them, and
    // push_back on a deque leaves such pointers valid.
    std::deque<MeshVertex> store_;
    std::map<std::pair<int32_t, int32_t>, std::vector<MeshEdge*>> edges_;
    std::deque<MeshEdge> edgeStore_;
    std::deque<MeshFace> faces_;
};

// Orientation as the rule states it: whole scans of the faces in storage order.
namespace reference {

int32_t SlotOf(const MeshFace* f, const MeshEdge* e) {
    for (int32_t k = 0; k < 3; ++k)
        if (f->edges[k] == e) return k;
    return -1;
}

// True if the face crosses the edge from its second point to its first. Neighbours wound alike
// cross a shared edge in opposite directions, so exactly one of them runs backward; equal answers
// mean that one must be flipped.
bool RunsBackward(const MeshFace* f, const MeshEdge* e) {
    const int32_t k = SlotOf(f, e);
    return k >= 0 && f->vertices[k]->position.Equal(&e->second) &&
           f->vertices[(k + 1) % 3]->position.Equal(&e->first);
}

// Repeats passes over the list until one neither grows the group nor leaves an unmarked face
// behind. Each other pass marks at least one face, since a face is passed over only after another
// was seeded or reached in the same pass, so the loop ends.
void Orient(MeshFace* first) {
    int16_t group = 1;
    for (;;) {
        bool active = false, grew = false, passed = false;
        for (MeshFace* f = first; f != nullptr; f = f->nextFace) {
            // An unmarked face becomes a seed only while this pass has neither seeded nor grown
            // anything. Meeting a face marked in an earlier pass doesn't set active.
            if (f->mark == 0) {
                if (active) {
                    passed = true;
                    continue;
                }
                f->mark = group;
                active = true;
            }
            if (f->mark != group) continue;
            // Follows a single path of unmarked neighbours, trying edges in slot order and the
            // first face before the second. Branches left aside are picked up when the scan comes
            // to another face of the group, or in a later pass.
            for (MeshFace* current = f;;) {
                MeshFace* next = nullptr;
                MeshEdge* across = nullptr;
                for (MeshEdge* e : current->edges)
                    for (MeshFace* o : {e->firstFace, e->secondFace})
                        if (next == nullptr && o != nullptr && o->mark == 0) {
                            next = o;
                            across = e;
                        }
                if (next == nullptr) break;
                const bool consistent =
                    across->secondFace == nullptr || RunsBackward(across->firstFace, across) !=
                                                         RunsBackward(across->secondFace, across);
                if (!consistent) {
                    // Swapping vertices k and k + 1 reverses the shared edge in its slot, and the
                    // other two edges trade slots to match. With k = 0, vertices a, b, c with
                    // edges ab, bc, ca become b, a, c with edges ab, ca, bc.
                    const int32_t k = SlotOf(next, across);
                    std::swap(next->vertices[k], next->vertices[(k + 1) % 3]);
                    std::swap(next->edges[(k + 1) % 3], next->edges[(k + 2) % 3]);
                    next->normal.z = -next->normal.z;
                }
                next->mark = group;
                current = next;
                grew = active = true;
            }
        }
        // Faces reached late may stand earlier in the list and still have unmarked neighbours, so
        // the same group is scanned again.
        if (grew) continue;
        if (!passed) return;
        ++group;
    }
}

}  // namespace reference

TEST(OrientFaces, GivesWhatWholeScansGive) {
    // Random triangles over 40 points: windings at random, pieces of every size, edges
    // of up to four faces, non-orientable strips.
    std::mt19937 random(52);
    for (int32_t mesh = 0; mesh < 200; ++mesh) {
        std::vector<std::array<int32_t, 3>> triangles;
        const int32_t count = 2 + static_cast<int32_t>(random() % 80);
        for (int32_t i = 0; i < count; ++i) {
            // Each next point lies 1 to 3 steps further round a ring of 40, so the three differ
            // and nearby triangles often share edges. For example, 38 with steps of 2 and 3 gives
            // 38, 0, 3.
            const auto a = static_cast<int32_t>(random() % 40);
            const int32_t b = (a + 1 + static_cast<int32_t>(random() % 3)) % 40;
            const int32_t c = (b + 1 + static_cast<int32_t>(random() % 3)) % 40;
            triangles.push_back(random() % 2 ? std::array{a, b, c} : std::array{b, a, c});
        }
        FaceGraph ours(triangles);
        FaceGraph expected(triangles);
        OrientFaces(ours.First(), ours.Count());
        reference::Orient(expected.First());
        EXPECT_EQ(ours.Result(), expected.Result()) << "mesh " << mesh;
    }
}

}  // namespace
