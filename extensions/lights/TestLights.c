/* The test lights 'spot', 'tops', 'dist', 'bare' and 'volu' and the test gels 'half', 'movi' and
   'bmap' (TestLightsState.h). */

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "extensions/common/StandInHost.h"
#include "extensions/lights/TestLightsState.h"

/* Binds the test lights and gels to a host. _JXDLLMain opens the host and registers the entries by
   family, component and entry name; from then on the host creates a data block through a New entry
   and passes it back to the other entries as their first argument. The light and gel values are
   computed in double from 16.16 fixed-point parameters and rounded back on the way out. Calls are
   recorded in the static gState, shared by all instances and read through TestLightsStateOf. */
#define EXPORT __attribute__((visibility("default")))

enum { kOne = 0x10000, kFarAway = 0x7FFFFFFF };

static TestLightsState gState;
static StandInHost gHost;

EXPORT TestLightsState* TestLightsStateOf(void) {
    return &gState;
}

static double FromFixed(int32_t value) {
    return value / (double)kOne;
}

/* Rounds to the nearest step, so the value must lie within the 16.16 range, about -32768 to 32768;
   PointDirection tests its distance before converting it for this reason. */
static int32_t ToFixed(double value) {
    return (int32_t)lround(value * kOne);
}

static int32_t Clamped(double value) {
    return ToFixed(value < 0 ? 0 : value > 1 ? 1 : value);
}

/* The block starts zeroed, so only values other than 0 are set: axis (0, 0, -1), full white, a 30
   degree cone and an identity rotation. The origin stays (0, 0, 0) and placed stays 0 until
   SetTransform runs. */
static void* NewLight(void) {
    TestLightData* light = calloc(1, sizeof(TestLightData));
    if (light == NULL) return NULL;
    light->params.direction.z = -kOne;
    light->params.brightness = kOne;
    light->params.color.c1 = light->params.color.c2 = light->params.color.c3 = kOne;
    light->params.cone = 30 * kOne;
    light->transform.rotation.m[0][0] = light->transform.rotation.m[1][1] =
        light->transform.rotation.m[2][2] = kOne;
    return light;
}

/* A plain byte copy is enough because the light data holds its parameters and transform by value;
   the clone also keeps the placed flag. */
static void* CloneLight(void* data) {
    TestLightData* copy = malloc(sizeof(TestLightData));
    if (copy != NULL) memcpy(copy, data, sizeof(TestLightData));
    return copy;
}

/* Shared by lights and gels. It frees the block alone: a gel's picture belongs to the host and
   must not be freed here. */
static void DeleteData(void* data) {
    free(data);
}

static void Invalidate(void* data) {
    const TestLightData* light = data;
    /* The index is taken before the count goes up, which makes this a ring: call 0 fills entry 0,
       call 7 entry 7, and call 8 overwrites entry 0. */
    gState.invalidated[gState.invalidations % kTestLightsKeptInvalidations] = light->params;
    ++gState.invalidations;
}

static void SetTransform(void* data, const KVNodeTransform* transform) {
    TestLightData* light = data;
    light->transform = *transform;
    light->placed = 1;
    ++gState.transforms;
    gState.lastTransform = *transform;
}

/* The light's axis in world space, of unit length (none: (0, 0, 0)). */
static void Axis(const TestLightData* light, double axis[3]) {
    const double d[3] = {FromFixed(light->params.direction.x), FromFixed(light->params.direction.y),
                         FromFixed(light->params.direction.z)};
    double length = 0;
    for (int r = 0; r < 3; ++r) {
        axis[r] = 0;
        /* Row r of the rotation times the direction as a column vector, so the identity leaves (0,
           0, -1) as it is. */
        for (int c = 0; c < 3; ++c) axis[r] += FromFixed(light->transform.rotation.m[r][c]) * d[c];
        length += axis[r] * axis[r];
    }
    length = sqrt(length);
    /* The length test in the loop condition skips the division for a zero direction, leaving the
       axis at (0, 0, 0). */
    for (int r = 0; r < 3 && length > 0; ++r) axis[r] /= length;
}

/* 'colo' times 'brit'. */
static uint8_t Shine(const TestLightData* light, ShadingColor* color) {
    const double brightness = FromFixed(light->params.brightness);
    color->model = 0;
    /* Each product is held to 0 to 1: 0.5 at brightness 1.5 gives 0.75, while at brightness 3.0 it
       gives 1.0. The return value is 1 even when the result is black. */
    color->c1 = Clamped(FromFixed(light->params.color.c1) * brightness);
    color->c2 = Clamped(FromFixed(light->params.color.c2) * brightness);
    color->c3 = Clamped(FromFixed(light->params.color.c3) * brightness);
    color->c4 = 0;
    return 1;
}

static void Record(const ShadingVector* point, const ShadingVector* direction) {
    ++gState.colors;
    gState.lastPoint = *point;
    gState.lastDirection = *direction;
}

static uint8_t SpotColor(void* data, const ShadingVector* point, const ShadingVector* direction,
                         void* request, ShadingColor* color, void* shadow) {
    (void)request;
    (void)shadow;
    Record(point, direction);
    const TestLightData* light = data;
    double axis[3];
    Axis(light, axis);
    const double d[3] = {FromFixed(direction->x), FromFixed(direction->y), FromFixed(direction->z)};
    const double length = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    /* The axis already has unit length, so only the direction's length is divided out. A zero
       direction counts as pointing straight backwards, -1, which is dark for any cone under 180
       degrees. */
    const double cosine =
        length > 0 ? (d[0] * axis[0] + d[1] * axis[1] + d[2] * axis[2]) / length : -1;
    const double halfAngle = FromFixed(light->params.cone) * (3.14159265358979323846 / 180);
    /* A smaller cosine means a wider angle. With the 30 degree cone the limit is about 0.866: a
       direction along the axis gives 1 and is lit, one at 45 degrees gives about 0.707 and is
       dark. */
    if (cosine < cos(halfAngle)) {
        memset(color, 0, sizeof *color);
        return 0;
    }
    return Shine(light, color);
}

static uint8_t EverywhereColor(void* data, const ShadingVector* point,
                               const ShadingVector* direction, void* request, ShadingColor* color,
                               void* shadow) {
    (void)request;
    (void)shadow;
    Record(point, direction);
    return Shine(data, color);
}

/* From the light's origin towards the point. */
static uint8_t PointDirection(void* data, const ShadingVector* point, ShadingVector* direction,
                              ShadingFixed* distance) {
    /* Only the transform's origin matters here, not its rotation. From origin (0, 0, 0), the point
       (3, 0, 4) gives length 5, direction (0.6, 0, 0.8) and distance 5.0. */
    const TestLightData* light = data;
    const double d[3] = {FromFixed(point->x) - FromFixed(light->transform.origin.x),
                         FromFixed(point->y) - FromFixed(light->transform.origin.y),
                         FromFixed(point->z) - FromFixed(light->transform.origin.z)};
    const double length = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    /* A point at the light itself has no direction; the outputs are left unwritten and 0 is
       returned. */
    if (length == 0) return 0;
    direction->x = ToFixed(d[0] / length);
    direction->y = ToFixed(d[1] / length);
    direction->z = ToFixed(d[2] / length);
    *distance = length < FromFixed(kFarAway) ? ToFixed(length) : kFarAway;
    return 1;
}

static uint8_t DistantDirection(void* data, const ShadingVector* point, ShadingVector* direction,
                                ShadingFixed* distance) {
    (void)point;
    double axis[3];
    Axis(data, axis);
    direction->x = ToFixed(axis[0]);
    direction->y = ToFixed(axis[1]);
    direction->z = ToFixed(axis[2]);
    *distance = kFarAway;
    return 1;
}

static uint8_t NotShown(void* data) {
    (void)data;
    return 0;
}

static uint32_t SphereKind(void* data) {
    (void)data;
    /* Packs the four characters with the first in the highest byte, giving 0x73702020. */
    return ('s' << 24) | ('p' << 16) | (' ' << 8) | ' ';
}

static uint8_t UnitVolume(void* data, GeometryBox* box) {
    (void)data;
    ++gState.volumes;
    box->min.x = box->min.y = box->min.z = -kOne;
    box->max.x = box->max.y = box->max.z = kOne;
    return 1;
}

static void VolumeGlow(void* data, const ShadingVector* exit, const ShadingVector* entry,
                       const ShadingColor* in, ShadingColor* out) {
    const TestLightData* light = data;
    /* Unlike the ring in Invalidate, this keeps the first eight calls and drops later ones, while
       the count goes on, so a reader must not index by the count beyond eight. */
    if (gState.volumetricEffects < kTestLightsKeptInvalidations)
        gState.volumetricOrder[gState.volumetricEffects] = data;
    ++gState.volumetricEffects;
    gState.lastExit = *exit;
    gState.lastEntry = *entry;
    const double dx = FromFixed(exit->x - entry->x), dy = FromFixed(exit->y - entry->y),
                 dz = FromFixed(exit->z - entry->z);
    /* Length of the piece times brightness: a piece 2.0 long at brightness 0.5 adds 1.0 times each
       colour component. The sum is not clamped, and the model and c4 of out are not written. */
    const double glow = sqrt(dx * dx + dy * dy + dz * dz) * FromFixed(light->params.brightness);
    out->c1 = in->c1 + ToFixed(glow * FromFixed(light->params.color.c1));
    out->c2 = in->c2 + ToFixed(glow * FromFixed(light->params.color.c2));
    out->c3 = in->c3 + ToFixed(glow * FromFixed(light->params.color.c3));
}

static void* NewGel(void) {
    TestGelData* gel = calloc(1, sizeof(TestGelData));
    if (gel != NULL) gel->color.c1 = gel->color.c2 = gel->color.c3 = kOne;
    return gel;
}

/* The colour is written in both cases; only the return value tells the halves apart, with u = 0
   counted as inside. The byte copy relies on KVParamColor and ShadingColor having the same layout. */
static uint8_t GelValue(void* data, const KVGelUV* uv, ShadingColor* color) {
    const TestGelData* gel = data;
    ++gState.gelValues;
    gState.lastUV = *uv;
    memcpy(color, &gel->color, sizeof *color);
    return uv->u >= 0;
}

static void Register(const char* family, const char* component, const char* entry,
                     KVEntry function) {
    StandInExport(&gHost, family, component, entry, function);
}

/* The casts to KVEntry drop the signatures, so the compiler cannot check that a function suits the
   entry name it is registered under; each pair must be matched by hand. */
static void RegisterLight(const char* component, XLightGetColorProc color,
                          XLightGetDirectionProc direction) {
    Register("lite", component, "ExternComponentNew", (KVEntry)NewLight);
    Register("lite", component, "ExternComponentClone", (KVEntry)CloneLight);
    Register("lite", component, "ExternComponentDelete", (KVEntry)DeleteData);
    Register("lite", component, "XCodeInval", (KVEntry)Invalidate);
    Register("lite", component, "XLightSetTransform", (KVEntry)SetTransform);
    Register("lite", component, "XLightGetColor", (KVEntry)color);
    Register("lite", component, "XLightGetDirection", (KVEntry)direction);
}

static void RegisterGel(const char* component) {
    Register("gel ", component, "ExternComponentNew", (KVEntry)NewGel);
    Register("gel ", component, "ExternComponentDelete", (KVEntry)DeleteData);
    Register("gel ", component, "XGelGetValue", (KVEntry)GelValue);
}

EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    /* Must come before the first registration, since Register exports through gHost. */
    gHost = StandInHostOpen(getHostEntry);
    RegisterLight("spot", SpotColor, PointDirection);
    Register("lite", "spot", "XLightGetPrimitiveID", (KVEntry)SphereKind);
    RegisterLight("tops", EverywhereColor, PointDirection);
    Register("lite", "tops", "XLightIsVisibleInPers", (KVEntry)NotShown);
    RegisterLight("dist", EverywhereColor, DistantDirection);
    RegisterLight("volu", EverywhereColor, PointDirection);
    Register("lite", "volu", "XLightGetVolume", (KVEntry)UnitVolume);
    Register("lite", "volu", "XLightVolumetricEffect", (KVEntry)VolumeGlow);
    /* Registered by hand rather than through RegisterLight, so that this component has creation
       and deletion only. */
    Register("lite", "bare", "ExternComponentNew", (KVEntry)NewLight);
    Register("lite", "bare", "ExternComponentDelete", (KVEntry)DeleteData);
    RegisterGel("half");
    RegisterGel("movi");
    RegisterGel("bmap");
}
