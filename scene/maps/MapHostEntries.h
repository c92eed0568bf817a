#pragma once
#include <cstdint>

class TImageMap;
class TMovieMap;
class TTimeBased;

// Keys the parameter (the map's own time without an object or a value) so that the
// movie plays at its own speed against the scene time: its start time at the movie's
// start and the last frame's time one frame before its end. The object gets animation
// data; the value keeps what it held. Nothing without a map.
void InitRotoscope(TTimeBased* object, TMovieMap* map, int16_t param, int32_t* value);

// The host callbacks of maps.

// A new image map.
extern "C" TImageMap* JXXMapNew();
// InitRotoscope for extensions.
extern "C" void ZTXInitRotoscope(TTimeBased* object, TMovieMap* map, int16_t param, int32_t* value);
