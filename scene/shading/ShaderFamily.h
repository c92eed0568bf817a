#pragma once
#include <cstdint>

#include "drawing2d/values/ColorValue.h"

class TComponentRegistry;
class TShComposite;
class TShElement;

// Makes sure the shader editor's view classes are registered, then registers the family
// 'shdr' (named by 'STR#' 5110 item 8, default 'sclr', extension components wrapped as
// external elements) and its ten built-in elements, named by 'STR#' 9923 and 9920 with
// their insert-menu groups of 'STR#' 9919 as second names; the family's default fills the
// newDefaultElement shading hook. Part of the 3D application's family registration.
void RegisterShaderFamily(TComponentRegistry& registry);

// Loads each default shader not yet loaded, the object shader from 'SHAD' 9800 and the new
// shader from 'SHAD' 9801 (each an element type tag and its block); answers the new
// shader. A missing resource raises -5; an unknown tag follows the registry's
// missing-component policy, and that default stays missing. Run after discovery, so that
// a default may name an extension's element.
TShElement* LoadDefaultShaders();
// The defaults loaded; null before. Shared: callers copy them.
TShElement* GetDefaultObjectShader();
TShElement* GetDefaultNewShader();
// Deletes the defaults, before the registry that made them goes.
void FreeDefaultShaders();

// A composite whose channel 1 is a new 'sclr' of the colour and channels 6, 5, 2 and 3 new
// 'sval's of the values; the other channels are those of a copy of start, when given, else
// empty. The caller owns the answer. Elements the registry cannot make raise -5.
TShComposite* BuildSimpleShader(const ColorValue& color, FixedNumber value6, FixedNumber value5,
                                FixedNumber value2, FixedNumber value3, TShComposite* start);
