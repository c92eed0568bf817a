#pragma once
#include <cstdint>

#include "foundation/geometry/FixedVector.h"
#include "foundation/memory/PooledObject.h"
#include "foundation/strings/FixedStrings.h"
#include "scene/transform/Transform.h"

class TSceneFace;
class TTree;

// Files of format version 3 and below place nodes differently: each node stores an old
// local transform whose per-axis scale acts on everything below the node, and its hot point
// divided by that scale. The current format keeps the local transform and the per-axis
// scale apart, the scale deforming only the node's own frame. While a file is read or
// written every node holds one of these records with its old-format values; a child's
// record takes its parent's scene.
struct TConversionRecord : PooledObject {
    // 1 until the node's current-format transform is read: only old nodes keep it.
    uint8_t oldFormat = 1;
    FixedVector3 oldScale{kFixedOne, kFixedOne, kFixedOne};
    TTransform transform;
    // The master name an instance read, resolved when its scene is set.
    RString255 masterName;
    TSceneFace* scene = nullptr;
    // A current-format per-axis scale was read, so the old scale block is ignored.
    uint8_t newScaleRead = 0;
};

// Records for the node and every node below it (each a new one), and their release.
void CreateConversionRecords(TTree* root);
void FreeConversionRecords(TTree* root);

// After an old tree was read: every old node below the given one (the node itself when it
// has a parent) gets a current-format local transform and per-axis scale that keep its old
// world placement. A rotated node below a group with a per-axis scale cannot keep it there
// (a per-axis scale no longer reaches the children) and moves up, as the last child of the
// highest such group's parent; a group that such moves leave without children is deleted
// once the whole conversion has returned. Current-format nodes and their subtrees are left
// as they are.
void ConvertOldNode(TTree* node);

// Before a tree is written in format version 3 or below: the records of the node and of
// every node below it get the old-format values that give the same world placements. The
// records of the whole tree must exist; other versions need nothing.
void PrepareOldNode(TTree* node, int16_t version);
