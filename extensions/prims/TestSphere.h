#ifndef VELMORA_TEST_SPHERE_H
#define VELMORA_TEST_SPHERE_H

#include <stdint.h>

#include "hostapi/PrimitiveEntries.h"

/* The test sphere: centred on the origin, its radius and its facet sections its
   parameters. (u, v) is spherical: u the longitude from the x axis toward y over a whole
   turn, v the latitude from the south pole (0) to the north pole (1). */

/* In the order of the sphere's parameter map: 'radi', 'sect'. */
typedef struct TestSphereParams {
    int32_t radius;   /* 16.16 */
    int16_t sections; /* facets around the equator; at least 3 */
} TestSphereParams;

void TestSphereInit(TestSphereParams* params);
void TestSphereBox(const TestSphereParams* params, GeometryBox* box);
/* 1 with the hit filled when the ray meets the sphere nearer than hit->distance. */
uint8_t TestSphereRayHit(const TestSphereParams* params, const GeometryVector3* start,
                         const GeometryVector3* direction, KVPrimHit* hit);
uint8_t TestSphereUV2XYZ(const TestSphereParams* params, const GeometryVector2* uv,
                         GeometryVector3* point);
/* The one UV space: 0..1 by 0..1, wrapping in u. */
void TestSphereUVSpace(UVSpaceInfo* out);
/* Triangles over a grid of sections by sections / 2 (none collapsing at the poles). */
void TestSphereFacets(const TestSphereParams* params, KVFacetProc callback, void* user);
/* Eight bicubic patches: four quarters of longitude times the two hemispheres. */
void TestSpherePatches(const TestSphereParams* params, KVPatchProc callback, void* user);

#endif
