/* The test sphere's geometry (TestSphere.h), computed in double and answered in fixed
   point. */

#include "extensions/prims/TestSphere.h"

#include <math.h>
#include <string.h>

/* Computes the sphere's box, ray hits, surface points, facets and patches from its radius and
   section count. Values enter through FromFixed, are worked on as doubles, and leave through
   ToFixed, so rounding happens once, at the end. Direction and UVOf are inverses of each other and
   set the (u, v) layout that hits, facets and patches share; changing one means changing the
   other. The functions keep no state, and facets and patches are delivered by callback, one at a
   time. */
enum { kOne = 65536 };

static const double kPi = 3.14159265358979323846;
/* The inner control points of a cubic Bezier arc of a quarter circle. */
static const double kArc = 0.55228474983079339840;

typedef struct Vec {
    double x, y, z;
} Vec;

/* Rounds to the nearest 16.16 step, halves away from zero: 1.5 becomes 98304. The value must lie
   within about -32768 to 32768 to fit. */
static int32_t ToFixed(double value) {
    return (int32_t)lround(value * kOne);
}

/* Exact, since a double holds any 32-bit integer and the divisor is a power of two. */
static double FromFixed(int32_t raw) {
    return raw / (double)kOne;
}

static Vec FromVector(const GeometryVector3* v) {
    Vec out = {FromFixed(v->x), FromFixed(v->y), FromFixed(v->z)};
    return out;
}

static void ToVector(Vec v, GeometryVector3* out) {
    out->x = ToFixed(v.x);
    out->y = ToFixed(v.y);
    out->z = ToFixed(v.z);
}

static double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

static double Radius(const TestSphereParams* params) {
    return FromFixed(params->radius);
}

/* The unit direction of (u, v). */
static Vec Direction(double u, double v) {
    /* For example u 0.25 and v 0.5 give longitude pi / 2 and latitude 0, the point on the y axis. */
    const double longitude = 2 * kPi * u, latitude = kPi * (v - 0.5);
    Vec out = {cos(latitude) * cos(longitude), cos(latitude) * sin(longitude), sin(latitude)};
    return out;
}

/* Expects a unit vector. Rounding can push z slightly past 1, where asin would answer NaN, hence
   the clamp. */
static void UVOf(Vec unit, double* u, double* v) {
    double longitude = atan2(unit.y, unit.x) / (2 * kPi);
    /* atan2 covers minus half a turn to half a turn, so -0.25 becomes 0.75 to keep u from 0 to 1. */
    if (longitude < 0) longitude += 1;
    *u = longitude;
    *v = asin(fmax(-1.0, fmin(1.0, unit.z))) / kPi + 0.5;
}

void TestSphereInit(TestSphereParams* params) {
    params->radius = kOne;
    params->sections = 8;
}

void TestSphereBox(const TestSphereParams* params, GeometryBox* box) {
    box->min.x = box->min.y = box->min.z = -params->radius;
    box->max.x = box->max.y = box->max.z = params->radius;
}

uint8_t TestSphereRayHit(const TestSphereParams* params, const GeometryVector3* start,
                         const GeometryVector3* direction, KVPrimHit* hit) {
    const Vec s = FromVector(start), d = FromVector(direction);
    /* Coefficients of |s + t d| = r, squared. From (-3, 0, 0) along (1, 0, 0) with radius 1 they
       are a 1, b -6 and c 8; the discriminant is 4 and the nearer t is 2, at (-1, 0, 0). */
    const double r = Radius(params), a = Dot(d, d), b = 2 * Dot(s, d), c = Dot(s, s) - r * r;
    const double discriminant = b * b - 4 * a * c;
    /* Rules out a zero direction and a radius of zero or less, both of which are divisors below,
       and rays that pass the sphere by. */
    if (a == 0 || discriminant < 0 || r <= 0) return 0;
    const double root = sqrt(discriminant);
    double t = (-b - root) / (2 * a);
    /* The nearer crossing lies at or behind the start, as when the ray begins inside, so the far
       one is tried. */
    if (t <= 0) t = (-b + root) / (2 * a);
    /* A hit at exactly the limit is refused, and the caller's record is still unchanged here. t
       counts lengths of the direction vector, so it is a true distance for a unit direction. */
    if (t <= 0 || t >= FromFixed(hit->distance)) return 0;
    Vec point = {s.x + t * d.x, s.y + t * d.y, s.z + t * d.z};
    Vec normal = {point.x / r, point.y / r, point.z / r};
    double u, v;
    /* Taken from the outward normal before it may be flipped; afterwards it would name the
       opposite point of the sphere. */
    UVOf(normal, &u, &v);
    /* The answered normal faces against the ray, so a hit from inside gets one that points inward. */
    if (Dot(normal, d) > 0) normal = (Vec){-normal.x, -normal.y, -normal.z};
    hit->distance = ToFixed(t);
    ToVector(point, &hit->point);
    ToVector(normal, &hit->normal);
    hit->uv.x = ToFixed(u);
    hit->uv.y = ToFixed(v);
    hit->uvSpace = 0;
    hit->value = 0;
    return 1;
}

uint8_t TestSphereUV2XYZ(const TestSphereParams* params, const GeometryVector2* uv,
                         GeometryVector3* point) {
    const Vec unit = Direction(FromFixed(uv->x), FromFixed(uv->y));
    const double r = Radius(params);
    ToVector((Vec){unit.x * r, unit.y * r, unit.z * r}, point);
    return 1;
}

void TestSphereUVSpace(UVSpaceInfo* out) {
    memset(out, 0, sizeof *out);
    out->max.x = out->max.y = kOne;
    /* u wraps because 0 and 1 are the same meridian; v does not, as its ends are opposite poles. */
    out->wrapU = 1;
}

static void SetVertex(const TestSphereParams* params, double u, double v, FacetVertex* vertex) {
    const Vec unit = Direction(u, v);
    const double r = Radius(params);
    ToVector((Vec){unit.x * r, unit.y * r, unit.z * r}, &vertex->position);
    ToVector(unit, &vertex->normal);
    /* On the last column u stays 1 instead of wrapping to 0, so it runs evenly across the facet. */
    vertex->u = ToFixed(u);
    vertex->v = ToFixed(v);
}

static void Triangle(const TestSphereParams* params, const double (*corners)[2],
                     KVFacetProc callback, void* user) {
    FacetRecord facet;
    memset(&facet, 0, sizeof facet);
    for (int k = 0; k < 3; ++k) SetVertex(params, corners[k][0], corners[k][1], &facet.vertices[k]);
    /* The facet lives on this stack frame, so a callback that wants to keep it must copy it. */
    callback(&facet, user);
}

void TestSphereFacets(const TestSphereParams* params, KVFacetProc callback, void* user) {
    /* Too few sections would enclose no volume, so the grid is at least 3 around by 2 up. The
       default 8 gives 8 by 4. */
    const int around = params->sections < 3 ? 3 : params->sections;
    const int up = around / 2 < 2 ? 2 : around / 2;
    for (int j = 0; j < up; ++j) {
        /* Neighbouring cells compute their shared edge from the same fraction, so their vertices
           coincide exactly. */
        const double v0 = (double)j / up, v1 = (double)(j + 1) / up;
        for (int i = 0; i < around; ++i) {
            const double u0 = (double)i / around, u1 = (double)(i + 1) / around;
            const double lower[3][2] = {{u0, v0}, {u1, v0}, {u1, v1}};
            const double upper[3][2] = {{u0, v0}, {u1, v1}, {u0, v1}};
            /* In the bottom row the lower triangle has two corners on the south pole, and in the
               top row the upper one has two on the north pole, so both are left out. For 8
               sections that leaves 48 of 64. */
            if (j != 0) Triangle(params, lower, callback, user);
            if (j != up - 1) Triangle(params, upper, callback, user);
        }
    }
}

/* Control points of the quarter circle from angle a to a + pi / 2, as (cos, sin). */
static void QuarterArc(double a, double points[4][2]) {
    const double b = a + kPi / 2;
    points[0][0] = cos(a);
    points[0][1] = sin(a);
    /* The inner points lie on the tangents at the two ends. For a = 0 the four are (1, 0), (1,
       kArc), (kArc, 1) and (0, 1). */
    points[1][0] = cos(a) - kArc * sin(a);
    points[1][1] = sin(a) + kArc * cos(a);
    points[2][0] = cos(b) + kArc * sin(b);
    points[2][1] = sin(b) - kArc * cos(b);
    points[3][0] = cos(b);
    points[3][1] = sin(b);
}

/* The patch is the tensor product of a longitude arc and a latitude arc, so its control
   points are the products of theirs. */
void TestSpherePatches(const TestSphereParams* params, KVPatchProc callback, void* user) {
    const double r = Radius(params);
    for (int hemisphere = 0; hemisphere < 2; ++hemisphere) {
        double latitude[4][2];
        /* The southern half comes first, matching the va and vb set below. */
        QuarterArc(hemisphere == 0 ? -kPi / 2 : 0, latitude);
        for (int quarter = 0; quarter < 4; ++quarter) {
            double longitude[4][2];
            QuarterArc(quarter * kPi / 2, longitude);
            PatchRecord patch;
            memset(&patch, 0, sizeof patch);
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) {
                    const Vec point = {r * longitude[i][0] * latitude[j][0],
                                       r * longitude[i][1] * latitude[j][0], r * latitude[j][1]};
                    /* i runs along the longitude and j along the latitude, so each group of four
                       points climbs northward. */
                    ToVector(point, &patch.points[4 * i + j]);
                }
            /* Integer 16.16 bounds: quarter 1 covers 16384 to 32768, which is u from 0.25 to 0.5. */
            patch.ua = quarter * kOne / 4;
            patch.ub = (quarter + 1) * kOne / 4;
            patch.va = hemisphere * kOne / 2;
            patch.vb = (hemisphere + 1) * kOne / 2;
            callback(&patch, user);
        }
    }
}
