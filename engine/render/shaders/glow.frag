// The soft halo around a bright, compact emitter (a status light, a lit
// port): added to the frame, brightest at the middle, gone at the rim.
in vec2 v_uv;     // -1..1 across the halo
in vec4 v_color;  // sRGB colour at full strength

out vec4 o_color;

void main() {
  float d = length(v_uv);
  float f = max(1.0 - d, 0.0);
  f = f * f;
  o_color = vec4(v_color.rgb * f, 0.0);
}
