/*
 * Decides which vertices, edges and faces count as the same record, and builds and hashes their
 * keys. A key carries a class table, through which the hash table reaches the hash and match
 * functions. Hashes use positions alone, so records that differ only in normal or face share a
 * hash and the match decides. A vertex or edge match also updates the stored record, so a lookup
 * is not free of effects.
 */
#include "scene/mesh/MeshRecords.h"

#include "scene/SceneModelContext.h"

namespace {

// x | y in unsigned arithmetic, after the signed (sign-copying) right shift.
uint32_t ShiftMix(int32_t value, int32_t left) {
    const auto high = static_cast<uint32_t>(value) << left;
    // The count must lie in 1 to 31. 0x12345678 by 8 gives 0x34567812, but 0x80000000 gives
    // 0xFFFFFF80 where a rotation would give 0x80.
    const auto low = static_cast<uint32_t>(value >> (32 - left));
    return high | low;
}

FixedVector3 Sum(const FixedVector3& a, const FixedVector3& b) {
    FixedVector3 sum;
    FixedVector3Add(&sum, &a, &b);
    return sum;
}

int64_t SquaredLength(const FixedVector3& v) {
    Integer64 squared;
    v.LengthSquared(&squared);
    return squared.ToInt64();
}

FixedVector3 Direction(const FixedVector3& from, const FixedVector3& to) {
    FixedVector3 d;
    FixedVector3Subtract(&d, &to, &from);
    d.NormalizeInPlace();
    return d;
}

FixedVector3 Cross(const FixedVector3& a, const FixedVector3& b) {
    FixedVector3 c;
    FixedVector3Cross(&c, &a, &b);
    return c;
}

bool IsZero(const FixedVector3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

// Either direction counts, since neighbours that run oppositely along an edge must meet in one
// record.
bool SameEndpoints(const MeshEdge& a, const MeshEdge& b) {
    return (a.first.Equal(&b.first) && a.second.Equal(&b.second)) ||
           (a.first.Equal(&b.second) && a.second.Equal(&b.first));
}

const PooledRecordClass kVertexClass = {
    [](const PooledRecord* record) {
        return HashVector(static_cast<const MeshVertex*>(record)->position);
    },
    [](PooledRecord* entry, const PooledRecord* key) -> int32_t {
        return MatchVertex(static_cast<MeshVertex*>(entry), *static_cast<const MeshVertex*>(key));
    },
    RecordTypeSize<MeshVertex>,
};

const PooledRecordClass kEdgeClass = {
    [](const PooledRecord* record) {
        return HashVector(EdgeHashPoint(*static_cast<const MeshEdge*>(record)));
    },
    [](PooledRecord* entry, const PooledRecord* key) -> int32_t {
        return MatchEdge(static_cast<MeshEdge*>(entry), *static_cast<const MeshEdge*>(key));
    },
    RecordTypeSize<MeshEdge>,
};

const PooledRecordClass kFaceClass = {
    [](const PooledRecord* record) {
        return HashVector(FaceHashPoint(*static_cast<const MeshFace*>(record)));
    },
    [](PooledRecord* entry, const PooledRecord* key) -> int32_t {
        return MatchFace(*static_cast<const MeshFace*>(entry), *static_cast<const MeshFace*>(key));
    },
    RecordTypeSize<MeshFace>,
};

}  // namespace

uint32_t HashVector(const FixedVector3& v) {
    const auto a = static_cast<int32_t>(static_cast<uint32_t>(v.x) ^ 0x5E8D5E8Du);
    const auto b = static_cast<int32_t>(static_cast<uint32_t>(v.y) ^ 0xFBA7FBA7u);
    const uint32_t c = static_cast<uint32_t>(v.z) ^ 0x36BE36BEu;
    return c + ShiftMix(b, 8) + ShiftMix(a, 16);
}

FixedVector3 FacetNormal(const FixedVector3& a, const FixedVector3& b, const FixedVector3& c) {
    const FixedVector3 d0 = Direction(a, b);
    const FixedVector3 d1 = Direction(b, c);
    const FixedVector3 d2 = Direction(c, a);
    // Each product's length is the sine of its corner's angle, so the longest suffers least from
    // rounding. With 90 degrees at a and 45 at b and c the lengths are 1.0, 0.707 and 0.707, and
    // the first is taken. The result is not scaled to unit length.
    const FixedVector3 candidates[3] = {Cross(d2, d0), Cross(d0, d1), Cross(d1, d2)};
    const int64_t lengths[3] = {SquaredLength(candidates[0]), SquaredLength(candidates[1]),
                                SquaredLength(candidates[2])};
    if (lengths[0] >= lengths[1] && lengths[0] >= lengths[2]) return candidates[0];
    if (lengths[1] >= lengths[2]) return candidates[1];
    return candidates[2];
}

bool MatchVertex(MeshVertex* stored, const MeshVertex& key) {
    // A degenerate facet's zero normal has no direction to compare: its corners keep
    // records of their own, also at crease angles of 90 degrees or more.
    if (stored->position.NotEqual(&key.position) || IsZero(key.normal) || IsZero(stored->normal))
        return false;
    // Only copies are normalised: the stored sum keeps its length, so one more facet sways an
    // average of many only a little.
    FixedVector3 s = stored->normal;
    FixedVector3 v = key.normal;
    s.NormalizeInPlace();
    v.NormalizeInPlace();
    FixedNumber k;
    FixedVector3Dot(&k, &s, &v);
    const FixedNumber threshold = GetSceneModelContext().creaseThreshold;
    // At 30 degrees the threshold is about 0.866: normals 20 degrees apart (0.94) match, 45
    // degrees (0.707) do not, and 160 degrees (-0.94) match but are subtracted, so oppositely
    // wound facets do not cancel out. From 90 degrees up nothing is refused here.
    if (-threshold < k && k < threshold) return false;
    if (k < 0)
        stored->normal.SubtractInPlace(&key.normal);
    else
        stored->normal.AddInPlace(&key.normal);
    return true;
}

bool MatchEdge(MeshEdge* stored, const MeshEdge& key) {
    if (!SameEndpoints(*stored, key)) return false;
    MeshFace* face = key.firstFace;
    // A merged facet brings its edges again with the same face, which must not take the second
    // slot as well.
    const bool known = face == stored->firstFace || face == stored->secondFace;
    if (stored->secondFace != nullptr && !known) return false;
    if (stored->firstFace == nullptr)
        stored->firstFace = face;
    else if (!known)
        stored->secondFace = face;
    return true;
}

bool MatchFace(const MeshFace& stored, const MeshFace& key) {
    // Each of the key's positions takes a distinct one of the stored face's.
    bool taken[3] = {false, false, false};
    // Positions are compared, not vertex records, as one position can have several. Key p, p, q
    // fails against stored p, q, q because the second p finds no free place.
    for (const MeshVertex* vertex : key.vertices) {
        int32_t i = 0;
        while (i < 3 && (taken[i] || stored.vertices[i]->position.NotEqual(&vertex->position))) ++i;
        if (i == 3) return false;
        taken[i] = true;
    }
    return true;
}

MeshVertex MakeVertexKey(const FixedVector3& position, const FixedVector3& normal) {
    MeshVertex key{};
    key.classTable = &kVertexClass;
    key.position = position;
    key.normal = normal;
    return key;
}

MeshEdge MakeEdgeKey(const MeshVertex& first, const MeshVertex& second, MeshFace* face) {
    MeshEdge key{};
    key.classTable = &kEdgeClass;
    key.first = first.position;
    key.second = second.position;
    key.firstFace = face;
    return key;
}

MeshFace MakeFaceKey(MeshVertex* a, MeshVertex* b, MeshVertex* c, const FixedVector3& normal) {
    // AddFacet tests the empty edge slots to see whether a face still needs its edges.
    MeshFace key{};
    key.classTable = &kFaceClass;
    key.vertices[0] = a;
    key.vertices[1] = b;
    key.vertices[2] = c;
    key.normal = normal;
    return key;
}

FixedVector3 EdgeHashPoint(const MeshEdge& edge) {
    // The sum is the same from either end, as SameEndpoints needs of the hash.
    return Sum(edge.first, edge.second);
}

FixedVector3 FaceHashPoint(const MeshFace& face) {
    return Sum(Sum(face.vertices[0]->position, face.vertices[1]->position),
               face.vertices[2]->position);
}
