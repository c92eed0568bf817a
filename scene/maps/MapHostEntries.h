#pragma once
#include <cstdint>

class TImageMap;
class TMovieMap;
class TTimeBased;

// The host callbacks of maps.

// A new image map.
extern "C" TImageMap* JXXMapNew();
// Keys the parameter (the map's own time without an object or a value) so that the
// movie plays at its own speed against the scene time: its start time at the movie's
// start and the last frame's time one frame before its end.
extern "C" void ZTXInitRotoscope(TTimeBased* object, TMovieMap* map, int16_t param, int32_t* value);
