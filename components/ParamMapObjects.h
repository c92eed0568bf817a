#pragma once
#include <cstdint>

class RStream;
class TTimeBased;

// The map objects behind 'mptr' (image map) and 'mvtr' (movie map) parameters. The
// component layer keeps them as opaque pointers in parameter buffers; the scene model,
// which knows the map classes, installs the factory at start-up. Without a factory no map
// object is ever made: reading a map value skips its block and leaves the value alone.
struct ParamMapFactory {
    // A new map for the value type ('mptr' or 'mvtr').
    void* (*create)(uint32_t valueType);
    // The map's own braced block, its tag already read.
    void (*read)(void* map, RStream& stream);
    // The map as a block under the tag.
    void (*write)(void* map, RStream& stream, uint32_t tag);
    void* (*clone)(void* map, int32_t mode);
    // Mode 3 copies the map plainly; other modes make the image-map or movie-map copy
    // with the mode, chosen by the source's kind.
    void (*copy)(void* target, void* source, int32_t mode);
    void (*free)(void* map);
    // The map's animatable interface, or null.
    TTimeBased* (*animatable)(void* map);
};

// The factory is kept by pointer; null removes it.
void SetParamMapFactory(const ParamMapFactory* factory);
const ParamMapFactory* GetParamMapFactory();
