#pragma once
#include <cstdint>

class PointerList;
class RStream;
class TComponentInstance;

// Components in tagged text: an instance is its parameter block tagged with its
// component identifier, inside a block tagged with its family code; 'void' stands for
// no component. Instances are made through the registry (its missing-component policy
// applies); a component that cannot be made, or that has no parameter block, is skipped
// with its block. Lists hold what the family's wrapper answers, which is the instance
// itself or an instance that wraps it; empty slots are null.

// None writes "void 0".
void WriteComponentBlock(TComponentInstance* instance, RStream& stream);
// A family of 0 reads it from the stream first ('void' skips its value: none); an
// identifier of 0 reads "{" and the identifier first, and "}" after the block.
TComponentInstance* ReadComponentBlock(RStream& stream, uint32_t family, uint32_t component);

// A block under the tag holding each element's block tagged with its identifier, or an
// empty block tagged 'void' for an empty slot.
void WriteComponentList(RStream& stream, uint32_t tag, const PointerList& list);
void WriteComponent(RStream& stream, uint32_t tag, TComponentInstance* instance);
// "{", then components up to "}": each is made, wrapped, reads its block and is
// invalidated; 'void' adds an empty slot. The caller owns the list and its instances.
void ReadComponentInstances(RStream& stream, uint32_t family, PointerList& list);
// The first element of such a list; the others are deleted.
TComponentInstance* ReadComponentList(RStream& stream, uint32_t family);
