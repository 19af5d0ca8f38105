#version 330 core
// A flat rectangle in normalised device coordinates (x0, y0, x1, y1): fades, loading bars.
uniform vec4 uScreenRect;

void main() {
  // Two triangles over the corners 0 (x0,y0), 1 (x1,y0), 2 (x0,y1), 3 (x1,y1).
  const int corners[6] = int[6](0, 1, 2, 2, 1, 3);
  int corner = corners[gl_VertexID];
  float x = (corner == 1 || corner == 3) ? uScreenRect.z : uScreenRect.x;
  float y = (corner >= 2) ? uScreenRect.w : uScreenRect.y;
  gl_Position = vec4(x, y, 0.0, 1.0);
}
