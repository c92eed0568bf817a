#pragma once
#include <cstdint>

#include "foundation/geometry/FixedVector.h"
#include "scene/tree/PooledHashTable.h"

class SegmentedArray;

// The records of the facet smoother: one vertex record per position and family of facet
// normals that lie within the crease angle of each other, one face record per distinct
// facet, and one edge record per pair of faces that share two positions. The records are
// kept in pooled hash tables; the operations below are their Hash and Equals.

struct MeshFace;

struct MeshVertex : PooledRecord {
    FixedVector3 position;
    FixedVector3 normal;  // the sum of the normals of the facets that share this record
};

// A third face along one pair of positions gets an edge record of its own.
struct MeshEdge : PooledRecord {
    FixedVector3 first;
    FixedVector3 second;
    MeshFace* firstFace;
    MeshFace* secondFace;
};

// Edge slot k joins vertex k to vertex (k + 1) mod 3. The mark is 0 until orientation
// reaches the face.
struct MeshFace : PooledRecord {
    MeshVertex* vertices[3];
    MeshEdge* edges[3];
    FixedVector3 normal;
    int16_t mark;
    int32_t order;       // the face's place among the faces, from 0, in the order stored
    MeshFace* nextFace;  // the face stored after this one
};

// The 32-bit hash of a position: a rotation of the y and x parts mixed into z, with right
// shifts that copy the sign bit, so negative parts smear ones over the bits they shift.
uint32_t HashVector(const FixedVector3& v);

// The facet's normal: the largest of the cross products of its normalised edge
// directions at its three corners; zero for a degenerate facet.
FixedVector3 FacetNormal(const FixedVector3& a, const FixedVector3& b, const FixedVector3& c);

// The records' Equals: a stored record accepts a key, updating itself as the smoother's
// rules say (a vertex adds up the normal, an edge takes the key's face).
bool MatchVertex(MeshVertex* stored, const MeshVertex& key);
bool MatchEdge(MeshEdge* stored, const MeshEdge& key);
bool MatchFace(const MeshFace& stored, const MeshFace& key);

// The keys, ready for FindOrAdd.
MeshVertex MakeVertexKey(const FixedVector3& position, const FixedVector3& normal);
MeshEdge MakeEdgeKey(const MeshVertex& first, const MeshVertex& second, MeshFace* face);
MeshFace MakeFaceKey(MeshVertex* a, MeshVertex* b, MeshVertex* c, const FixedVector3& normal);

// The sums that edge and face records hash.
FixedVector3 EdgeHashPoint(const MeshEdge& edge);
FixedVector3 FaceHashPoint(const MeshFace& face);

// Makes the faces of every connected piece run along their shared edges in opposite
// directions, each piece keeping the orientation of its first face in storage order.
// `first` starts the list of `count` faces linked by nextFace. Raises -108 when its
// scratch memory is missing, before any face changes.
void OrientFaces(MeshFace* first, int32_t count);

// Writes the faces, in storage order, over the facets (FacetRecord), in list order: their
// positions, the vertex records' normals (made to point to the face's side) when smoothing,
// else the unit face normal; 0 for u and v. Facets beyond the faces (merged duplicates)
// are removed from the end. The vertex records' normals must be unit vectors already.
void WriteFaceNormals(MeshFace* first, int32_t faceCount, SegmentedArray* facets, bool smooth);
