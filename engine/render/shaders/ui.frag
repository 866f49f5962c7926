// Rounded, bordered boxes as distance fields; glyphs from the SDF atlas;
// pictures. Output is premultiplied alpha.
in vec2 v_local;
flat in vec2 v_half_size;
flat in vec4 v_params;
flat in vec4 v_fill;
flat in vec4 v_border;

uniform sampler2D u_atlas;
uniform vec2 u_atlas_size;
uniform float u_spread;
uniform sampler2D u_image;  // sRGB values
uniform float u_scale;      // pixels per interface unit

out vec4 o_color;

float rounded_box_distance(vec2 p, vec2 half_size, float radius) {
  vec2 q = abs(p) - half_size + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
  float mode = v_params.z;
  if (mode < 0.5) {
    // Measured in pixels, so the edge is one pixel soft at any interface scale.
    vec2 half_size = v_half_size * u_scale;
    float radius = min(v_params.x * u_scale, min(half_size.x, half_size.y));
    float border_width = v_params.y * u_scale;
    float d = rounded_box_distance(v_local * u_scale, half_size, radius);
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    vec4 fill = vec4(v_fill.rgb * v_fill.a, v_fill.a);
    vec4 color = fill;
    if (border_width > 0.0) {
      vec4 border = vec4(v_border.rgb * v_border.a, v_border.a);
      float inner = clamp(0.5 - (d + border_width), 0.0, 1.0);
      color = mix(border, fill, inner);
    }
    o_color = color * coverage;
  } else if (mode < 1.5) {
    float value = texture(u_atlas, v_local / u_atlas_size).r;
    float coverage = sdf_coverage(value, v_local, u_spread);
    o_color = vec4(v_fill.rgb, 1.0) * v_fill.a * coverage;
  } else {
    vec4 tex = texture(u_image, v_local);
    vec4 color = tex * v_fill;
    o_color = vec4(color.rgb * color.a, color.a);
  }
}
