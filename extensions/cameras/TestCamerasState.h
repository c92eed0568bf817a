#ifndef VELMORA_TEST_CAMERAS_STATE_H
#define VELMORA_TEST_CAMERAS_STATE_H

#include <stdint.h>

#include "hostapi/CameraEntries.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What the test pinhole camera 'coni' records, read through the library's
   "TestCamerasStateOf", and its instance data: the parameters in the order of its 'pMAP'
   ('foca', the focal length in film units), then the transform it was last given. */

typedef struct TestCamerasState {
    int32_t transforms; /* "XCameraSetTransform" calls */
    KVNodeTransform lastTransform;
} TestCamerasState;

typedef TestCamerasState* (*TestCamerasStateProc)(void);

typedef struct TestPinhole {
    int32_t focalLength;
    KVNodeTransform transform;
} TestPinhole;

/* The pinhole's projection, also called directly by the benchmark. */
void TestPinholeXYZToUV(void* data, const KVCameraVector* point, KVCameraPixel* pixel,
                        uint8_t* projectable);

#ifdef __cplusplus
}
#endif

#endif
