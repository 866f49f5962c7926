// Shared by every fragment shader; the renderer puts the #version line first.

// Lighting runs in linear light; the frame is written in sRGB.
vec3 linear_to_srgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  vec3 low = c * 12.92;
  vec3 high = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
  return mix(high, low, vec3(lessThanEqual(c, vec3(0.0031308))));
}

// Coverage of a signed-distance-field glyph: 128/255 marks the outline, and
// the field spans `spread` atlas texels either side of it. The texel-to-pixel
// scale comes from the screen derivatives, so text stays crisp at any size
// and under perspective.
float sdf_coverage(float value, vec2 uv_texels, float spread) {
  float dist_texels = (value - 0.50196) * 1.99219 * spread;
  vec2 dx = dFdx(uv_texels);
  vec2 dy = dFdy(uv_texels);
  float texels_per_pixel = max(sqrt(0.5 * (dot(dx, dx) + dot(dy, dy))), 1e-4);
  return clamp(dist_texels / texels_per_pixel + 0.5, 0.0, 1.0);
}
