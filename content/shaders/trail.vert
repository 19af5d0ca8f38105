#version 330 core
// Trail ribbons, built on the CPU facing the camera: world positions, colours along the trail, and uv with u
// along it (0 at the head) and v across it.
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec4 vColor;
out vec2 vUv;

void main() {
  vWorldPosition = aPosition;
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
