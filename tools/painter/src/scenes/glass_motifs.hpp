#pragma once
// The designs behind the stained glass: each splits the window into regions
// (pieces of one colour family) and colours them. u, v run 0..1 across the
// window, v = 0 at its top.
#include <cstdint>

#include "core/color.hpp"
#include "scenes/scenes.hpp"

namespace paint {

int motif_region(GlassMotif m, float u, float v);
// The glass colour of a region, seen at (u, v), in linear light.
Rgb motif_colour(GlassMotif m, int region, float u, float v);

}  // namespace paint
