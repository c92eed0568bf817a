#pragma once

// Makes the image window's view classes known to the class registry by name, so that
// view template 6000 can build them; the image documents install it.
void InitImageViewsUnit();
