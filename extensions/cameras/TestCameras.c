/* The test camera 'came' 'coni': a pinhole at the node's origin looking along its -z axis,
   with the film (x, y) at the focal length in front of it, x to the camera's right and y
   up. Points nearer than kNear in front of it, or beside it, or behind it cannot be
   projected. It binds neither "XCameraGetPrimitiveID" nor "XCameraClip3D", so the host's
   defaults answer those. 'shap' is the same pinhole showing the test sphere 'sp  '; 'bare'
   is a camera that binds none of the camera entries. */

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "extensions/cameras/TestCamerasState.h"
#include "extensions/common/StandInHost.h"

#define EXPORT __attribute__((visibility("default")))

enum {
    kOne = 0x10000,
    kNear = kOne / 256,
    kFocalLength = 141 * kOne + 47991 /* 50 mm in points */
};

static TestCamerasState gState;
static StandInHost gHost;

EXPORT TestCamerasState* TestCamerasStateOf(void) {
    return &gState;
}

static void* NewPinhole(void) {
    TestPinhole* pinhole = calloc(1, sizeof(TestPinhole));
    if (pinhole == NULL) return NULL;
    pinhole->focalLength = kFocalLength;
    pinhole->transform.rotation.m[0][0] = kOne;
    pinhole->transform.rotation.m[1][1] = kOne;
    pinhole->transform.rotation.m[2][2] = kOne;
    return pinhole;
}

static void* ClonePinhole(void* data) {
    TestPinhole* copy = malloc(sizeof(TestPinhole));
    if (copy != NULL) memcpy(copy, data, sizeof(TestPinhole));
    return copy;
}

static void DeletePinhole(void* data) {
    free(data);
}

static void SetTransform(void* data, const KVNodeTransform* transform) {
    ((TestPinhole*)data)->transform = *transform;
    ++gState.transforms;
    gState.lastTransform = *transform;
}

/* A quotient of raw fixed numbers, or 0 when it leaves 32 bits. */
static int SafeRatio(int64_t numerator, int64_t denominator, int32_t* out) {
    int64_t q = numerator / denominator;
    if (q > INT32_MAX || q < INT32_MIN) return 0;
    *out = (int32_t)q;
    return 1;
}

void TestPinholeXYZToUV(void* data, const KVCameraVector* point, KVCameraPixel* pixel,
                        uint8_t* projectable) {
    const int64_t focal = ((const TestPinhole*)data)->focalLength;
    const int64_t depth = -(int64_t)point->z;
    *projectable = depth >= kNear && SafeRatio(focal * point->x, depth, &pixel->x) &&
                   SafeRatio(focal * point->y, depth, &pixel->y);
}

static int32_t ToFixed(double value) {
    double raw = round(value * kOne);
    return raw > INT32_MAX ? INT32_MAX : raw < INT32_MIN ? INT32_MIN : (int32_t)raw;
}

/* The unit direction through the film point, turned into world space. */
static void UVToRay(void* data, const KVCameraPixel* pixel, KVCameraVector* origin,
                    KVCameraVector* direction) {
    const TestPinhole* pinhole = data;
    const double local[3] = {pixel->x, pixel->y, -(double)pinhole->focalLength};
    const double length = sqrt(local[0] * local[0] + local[1] * local[1] + local[2] * local[2]);
    double world[3];
    for (int row = 0; row < 3; ++row) {
        const int32_t* m = pinhole->transform.rotation.m[row];
        world[row] = ((double)m[0] * local[0] + (double)m[1] * local[1] + (double)m[2] * local[2]) /
                     kOne / (length > 0 ? length : 1);
    }
    origin->x = pinhole->transform.origin.x;
    origin->y = pinhole->transform.origin.y;
    origin->z = pinhole->transform.origin.z;
    direction->x = ToFixed(world[0]);
    direction->y = ToFixed(world[1]);
    direction->z = ToFixed(world[2]);
}

/* Moves an end behind the near plane onto it, along the segment. */
static void ClipEnd(KVCameraVector* end, const KVCameraVector* other) {
    const double t = ((double)-kNear - end->z) / ((double)other->z - end->z);
    end->x = (int32_t)(end->x + t * ((double)other->x - end->x));
    end->y = (int32_t)(end->y + t * ((double)other->y - end->y));
    end->z = -kNear;
}

static uint8_t ClipLine3D(void* data, KVCameraVector* a, KVCameraVector* b) {
    (void)data;
    const int aBehind = a->z > -kNear;
    const int bBehind = b->z > -kNear;
    if (aBehind && bBehind) return 1;
    if (aBehind) ClipEnd(a, b);
    if (bBehind) ClipEnd(b, a);
    return 0;
}

static void Register(const char* component, const char* entry, KVEntry function) {
    StandInExport(&gHost, "came", component, entry, function);
}

static uint32_t SphereShape(void* data) {
    (void)data;
    return (uint32_t)'s' << 24 | (uint32_t)'p' << 16 | (uint32_t)' ' << 8 | ' ';
}

static void RegisterPinhole(const char* component) {
    Register(component, "ExternComponentNew", (KVEntry)NewPinhole);
    Register(component, "ExternComponentClone", (KVEntry)ClonePinhole);
    Register(component, "ExternComponentDelete", (KVEntry)DeletePinhole);
    Register(component, "XCameraSetTransform", (KVEntry)SetTransform);
    Register(component, "XCameraUVToRay", (KVEntry)UVToRay);
    Register(component, "XCameraXYZToUV", (KVEntry)TestPinholeXYZToUV);
    Register(component, "XCameraClipLine3D", (KVEntry)ClipLine3D);
}

EXPORT void _JXDLLMain(KVGetHostEntryProc getHostEntry, void* module,
                       DirectDrawRecord* directDraw) {
    (void)module;
    (void)directDraw;
    gHost = StandInHostOpen(getHostEntry);
    RegisterPinhole("coni");
    RegisterPinhole("shap");
    Register("shap", "XCameraGetPrimitiveID", (KVEntry)SphereShape);
    Register("bare", "ExternComponentNew", (KVEntry)NewPinhole);
    Register("bare", "ExternComponentDelete", (KVEntry)DeletePinhole);
}
