#pragma once
#include <cstdint>

class RStream;
class RStreamable;
class RString;
class TScene;
class TTree;

// The scene file as the extension host hands it out: each opens the file-reference
// table's context on the stream under the path for the time of the call, and closes it
// however the call ends (a failure also ends any progress task, then goes on).

// A version of 0 writes 4; one other than 3 and 4 writes nothing and is the answer.
// Otherwise the version becomes the file format version, the header and the body of the
// root's subtree are written, and the answer is 0.
int16_t JXXSceneDoWrite(TScene* scene, TTree* root, RStream& stream, RStreamable* preview,
                        uint8_t writeCounters, const RString& path, int16_t version,
                        uint8_t geometryMode, uint8_t facetParameter);
// With the cameras-and-lights exclusion cleared before and after.
void JXXSceneDoRead(TScene* scene, RStream& stream, const RString& path);
// Adds the bytes JXXSceneDoWrite would write of the whole scene, counters included, in
// the file format version last set.
void JXXSceneDoNeedDiskSpace(TScene* scene, int32_t& size);

// Whether the file (a POSIX path) opens and begins with the four bytes "3DC "; any
// failure answers false.
bool Is3DCFile(const char* path);
