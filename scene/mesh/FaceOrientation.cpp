// Orientation grows chains of faces across shared edges. The faces are scanned again and
// again in storage order: a scan grows a chain from every face of the current group, and
// a scan that has not yet grown anything seeds the group with the first face not reached
// yet. Visiting every face in every scan would cost a scan per connected piece over all
// faces (quadratic for a mesh of many small pieces), so a scan visits only the faces that
// can still grow: those of the group whose neighbours were not all reached when last
// visited, in storage order, and the first unreached face. Faces it skips would do nothing.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/failure/Failure.h"
#include "foundation/memory/Memory.h"
#include "scene/mesh/MeshRecords.h"

namespace {

struct Step {
    MeshFace* face = nullptr;
    MeshEdge* edge = nullptr;
};

int32_t SlotOf(const MeshFace* face, const MeshEdge* edge) {
    for (int32_t k = 0; k < 3; ++k)
        if (face->edges[k] == edge) return k;
    return -1;
}

// True when the face goes from the edge's second endpoint to its first.
bool RunsBackward(const MeshFace* face, const MeshEdge* edge) {
    const int32_t k = SlotOf(face, edge);
    if (k < 0) return false;
    const FixedVector3& from = face->vertices[k]->position;
    const FixedVector3& to = face->vertices[(k + 1) % 3]->position;
    return from.Equal(&edge->second) && to.Equal(&edge->first);
}

bool IsConsistent(const MeshEdge* edge) {
    if (edge->firstFace == nullptr || edge->secondFace == nullptr) return true;
    return RunsBackward(edge->firstFace, edge) != RunsBackward(edge->secondFace, edge);
}

// Reverses the face by swapping the two vertices of edge slot k, which keeps that edge in
// its slot and exchanges the other two.
void Flip(MeshFace* face, int32_t k) {
    std::swap(face->vertices[k], face->vertices[(k + 1) % 3]);
    std::swap(face->edges[(k + 1) % 3], face->edges[(k + 2) % 3]);
    face->normal.Negated(&face->normal);
}

Step UnvisitedNeighbour(const MeshFace* face) {
    for (MeshEdge* edge : face->edges) {
        if (edge == nullptr) continue;
        for (MeshFace* other : {edge->firstFace, edge->secondFace})
            if (other != nullptr && other->mark == 0) return {other, edge};
    }
    return {};
}

// The group marks run 1..32767 and start again at 1: a face's mark only needs to say
// whether orientation has reached it.
int16_t NextGroup(int16_t group) {
    return group == INT16_MAX ? int16_t{1} : static_cast<int16_t>(group + 1);
}

struct FaceArray {
    explicit FaceArray(int32_t count)
        : faces(static_cast<MeshFace**>(AllocateMemory(sizeof(MeshFace*) * count))) {}
    ~FaceArray() { FreeMemory(faces); }
    FaceArray(const FaceArray&) = delete;
    FaceArray& operator=(const FaceArray&) = delete;

    MeshFace** faces;
    int32_t used = 0;
};

// The faces of the group that may still grow: this scan's ahead of its position, by
// storage order, and those for the next scan.
class GrowingFaces {
public:
    explicit GrowingFaces(int32_t count) : ahead_(count), later_(count) {}
    bool Ready() const { return ahead_.faces != nullptr && later_.faces != nullptr; }

    void StartScan() {
        std::swap(ahead_.faces, later_.faces);
        ahead_.used = later_.used;
        later_.used = 0;
        std::make_heap(ahead_.faces, ahead_.faces + ahead_.used, LaterInOrder);
        position_ = -1;
    }
    // The next face of this scan, or none; it becomes the scan's position.
    MeshFace* PeekAhead() const { return ahead_.used > 0 ? ahead_.faces[0] : nullptr; }
    void Visit(MeshFace* face) {
        if (face == PeekAhead()) {
            std::pop_heap(ahead_.faces, ahead_.faces + ahead_.used, LaterInOrder);
            --ahead_.used;
        }
        position_ = face->order;
    }
    // A face just marked, or just visited and still able to grow.
    void Add(MeshFace* face) {
        if (face->order <= position_) {
            later_.faces[later_.used++] = face;
            return;
        }
        ahead_.faces[ahead_.used++] = face;
        std::push_heap(ahead_.faces, ahead_.faces + ahead_.used, LaterInOrder);
    }

private:
    static bool LaterInOrder(const MeshFace* a, const MeshFace* b) { return a->order > b->order; }

    FaceArray ahead_;
    FaceArray later_;
    int32_t position_ = -1;
};

// Grows the chain from the face; true when it took any face.
bool GrowChain(MeshFace* face, int16_t group, GrowingFaces& growing) {
    bool grew = false;
    for (Step step = UnvisitedNeighbour(face); step.face != nullptr;
         step = UnvisitedNeighbour(step.face)) {
        if (!IsConsistent(step.edge)) Flip(step.face, std::max(SlotOf(step.face, step.edge), 0));
        step.face->mark = group;
        growing.Add(step.face);
        grew = true;
    }
    return grew;
}

MeshFace* FirstUnmarked(MeshFace* face) {
    while (face != nullptr && face->mark != 0) face = face->nextFace;
    return face;
}

// One scan; true when it grew a chain. `unmarked` follows the first face not reached.
bool Scan(int16_t group, MeshFace*& unmarked, GrowingFaces& growing) {
    growing.StartScan();
    bool active = false;
    bool grew = false;
    for (;;) {
        unmarked = FirstUnmarked(unmarked);
        MeshFace* face = growing.PeekAhead();
        if (!active && unmarked != nullptr && (face == nullptr || unmarked->order < face->order)) {
            face = unmarked;
            face->mark = group;
            active = true;
        }
        if (face == nullptr) return grew;
        growing.Visit(face);
        // A face whose neighbours have all been reached stays so: it leaves the scans.
        if (!GrowChain(face, group, growing)) continue;
        growing.Add(face);
        active = true;
        grew = true;
    }
}

}  // namespace

void OrientFaces(MeshFace* first, int32_t count) {
    if (count <= 0) return;
    GrowingFaces growing(count);
    if (!growing.Ready()) {
        RaiseFailure(kFailOutOfMemory);
        return;
    }
    int16_t group = 1;
    MeshFace* unmarked = first;
    for (;;) {
        if (Scan(group, unmarked, growing)) continue;
        if (FirstUnmarked(unmarked) == nullptr) return;
        group = NextGroup(group);
    }
}
