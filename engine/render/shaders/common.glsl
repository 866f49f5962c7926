// Comes before every shader; the renderer puts the #version line and the
// stage's name (VERTEX_STAGE or FRAGMENT_STAGE) first.

// Lighting runs in linear light; the frame is written in sRGB.
// A fit made of square roots (within half a step of 8-bit sRGB above the
// darkest few levels): far cheaper than pow() on a software rasteriser,
// which runs it for every sample.
vec3 linear_to_srgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  vec3 s1 = sqrt(c);
  vec3 s2 = sqrt(s1);
  vec3 s3 = sqrt(s2);
  vec3 curve = 0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c;
  return mix(max(curve, 0.0), c * 12.92, step(c, vec3(0.0031308)));
}

#ifdef FRAGMENT_STAGE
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
#endif
