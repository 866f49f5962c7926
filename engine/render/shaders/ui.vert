// Interface quads in interface units (origin top left, y down).
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_local;   // box: pixels from its centre; text: atlas texels; picture: uv
layout(location = 2) in vec2 a_half_size;
layout(location = 3) in vec4 a_params;  // x: corner radius, y: border width, z: mode
layout(location = 4) in vec4 a_fill;
layout(location = 5) in vec4 a_border;

uniform vec2 u_viewport;  // in interface units

out vec2 v_local;
flat out vec2 v_half_size;
flat out vec4 v_params;
flat out vec4 v_fill;
flat out vec4 v_border;

void main() {
  v_local = a_local;
  v_half_size = a_half_size;
  v_params = a_params;
  v_fill = a_fill;
  v_border = a_border;
  vec2 ndc = a_position / u_viewport * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
