#pragma once

#include "drawing2d/values/Transform2D.h"

// The inverse of an affine map through its determinant, the translation carried along.
// False (and the identity) for a map that has no inverse.
bool InvertTransform2D(const TTransform2D& transform, TTransform2D* inverse);
