#ifndef VELMORA_HOSTAPI_GEOMETRY_RECORDS_H
#define VELMORA_HOSTAPI_GEOMETRY_RECORDS_H

#include <stddef.h>
#include <stdint.h>

/* The three records in which every primitive hands out its geometry: a facet (a triangle
   with normals and parameters), a bicubic patch with its parameter box, and a UV space
   (how a surface parameter maps onto the object). They pass unchanged between masters,
   renderers, deformers and extensions, so every size and offset below is fixed. Numbers
   are 16.16 fixed point unless said otherwise; receivers copy the records. */

#ifdef __cplusplus
#include "foundation/geometry/FixedBBox.h"
typedef FixedNumber GeometryFixed;
typedef FixedVector2 GeometryVector2;
typedef FixedVector3 GeometryVector3;
typedef FixedBBox3 GeometryBox;
#define VELMORA_GEOMETRY_ZERO = {}
#define VELMORA_GEOMETRY_ASSERT static_assert
#else
typedef int32_t GeometryFixed;
typedef struct GeometryVector2 {
    int32_t x, y;
} GeometryVector2;
typedef struct GeometryVector3 {
    int32_t x, y, z;
} GeometryVector3;
typedef struct GeometryBox {
    GeometryVector3 min;
    GeometryVector3 max;
} GeometryBox;
#define VELMORA_GEOMETRY_ZERO
#define VELMORA_GEOMETRY_ASSERT _Static_assert
#endif

typedef struct FacetVertex {
    GeometryVector3 position;
    GeometryVector3 normal; /* unit length when computed */
    GeometryFixed u;
    GeometryFixed v;
} FacetVertex;

typedef struct FacetRecord {
    FacetVertex vertices[3];
    int16_t uvSpace VELMORA_GEOMETRY_ZERO; /* which UV space the vertices' (u, v) belong to */
    int16_t state VELMORA_GEOMETRY_ZERO;   /* 0 when the facet is produced or stored */
} FacetRecord;

/* Control point (i, j) is points[4 * i + j]: i runs along u, j along v; (0, 0), (0, 3),
   (3, 0) and (3, 3) are the corners. */
typedef struct PatchRecord {
    GeometryVector3 points[16];
    GeometryFixed ua, ub; /* the u range */
    GeometryFixed va, vb; /* the v range */
    int16_t uvSpace VELMORA_GEOMETRY_ZERO;
    int16_t planar VELMORA_GEOMETRY_ZERO; /* 1 for the patches of a flat surface */
} PatchRecord;

/* For a flat space, a point W of the master's space has u = uvOffset.x + uAxis . W and
   v = uvOffset.y + vAxis . W; xUV, yUV and zUV carry the same map by axis
   (xUV = (uAxis.x, vAxis.x), ...), and origin is the surface point whose (u, v) is 0. */
typedef struct UVSpaceInfo {
    int32_t id VELMORA_GEOMETRY_ZERO;
    GeometryVector2 min;
    GeometryVector2 max;
    uint8_t wrapU VELMORA_GEOMETRY_ZERO;
    uint8_t wrapV VELMORA_GEOMETRY_ZERO;
    uint8_t flat VELMORA_GEOMETRY_ZERO;
    uint8_t reserved VELMORA_GEOMETRY_ZERO; /* always 0 */
    GeometryVector2 uvOffset;
    GeometryVector3 uAxis;
    GeometryVector3 vAxis;
    GeometryVector3 origin;
    GeometryVector2 xUV;
    GeometryVector2 yUV;
    GeometryVector2 zUV;
} UVSpaceInfo;

VELMORA_GEOMETRY_ASSERT(sizeof(GeometryVector3) == 12, "vector size");
VELMORA_GEOMETRY_ASSERT(sizeof(GeometryBox) == 24, "box size");
VELMORA_GEOMETRY_ASSERT(sizeof(FacetVertex) == 32, "facet vertex size");
VELMORA_GEOMETRY_ASSERT(offsetof(FacetVertex, normal) == 12, "vertex normal");
VELMORA_GEOMETRY_ASSERT(offsetof(FacetVertex, u) == 24, "vertex u");
VELMORA_GEOMETRY_ASSERT(offsetof(FacetVertex, v) == 28, "vertex v");
VELMORA_GEOMETRY_ASSERT(offsetof(FacetRecord, uvSpace) == 96, "facet UV space");
VELMORA_GEOMETRY_ASSERT(offsetof(FacetRecord, state) == 98, "facet state");
VELMORA_GEOMETRY_ASSERT(sizeof(FacetRecord) == 100, "facet size");
VELMORA_GEOMETRY_ASSERT(offsetof(PatchRecord, ua) == 192, "patch u range");
VELMORA_GEOMETRY_ASSERT(offsetof(PatchRecord, va) == 200, "patch v range");
VELMORA_GEOMETRY_ASSERT(offsetof(PatchRecord, uvSpace) == 208, "patch UV space");
VELMORA_GEOMETRY_ASSERT(offsetof(PatchRecord, planar) == 210, "patch planar flag");
VELMORA_GEOMETRY_ASSERT(sizeof(PatchRecord) == 212, "patch size");
VELMORA_GEOMETRY_ASSERT(offsetof(UVSpaceInfo, min) == 4, "UV minimum");
VELMORA_GEOMETRY_ASSERT(offsetof(UVSpaceInfo, max) == 12, "UV maximum");
VELMORA_GEOMETRY_ASSERT(offsetof(UVSpaceInfo, wrapU) == 20, "UV wrap u");
VELMORA_GEOMETRY_ASSERT(offsetof(UVSpaceInfo, flat) == 22, "UV flat");
VELMORA_GEOMETRY_ASSERT(offsetof(UVSpaceInfo, reserved) == 23, "UV reserved byte");
VELMORA_GEOMETRY_ASSERT(offsetof(UVSpaceInfo, uvOffset) == 24, "UV offset");
VELMORA_GEOMETRY_ASSERT(offsetof(UVSpaceInfo, uAxis) == 32, "UV u axis");
VELMORA_GEOMETRY_ASSERT(offsetof(UVSpaceInfo, vAxis) == 44, "UV v axis");
VELMORA_GEOMETRY_ASSERT(offsetof(UVSpaceInfo, origin) == 56, "UV origin");
VELMORA_GEOMETRY_ASSERT(offsetof(UVSpaceInfo, xUV) == 68, "UV of x");
VELMORA_GEOMETRY_ASSERT(offsetof(UVSpaceInfo, yUV) == 76, "UV of y");
VELMORA_GEOMETRY_ASSERT(offsetof(UVSpaceInfo, zUV) == 84, "UV of z");
VELMORA_GEOMETRY_ASSERT(sizeof(UVSpaceInfo) == 92, "UV space size");
#undef VELMORA_GEOMETRY_ASSERT

#endif
