#version 330 core
// Surfaces that light nothing and are lit by nothing: the moon, glowing windows, markers.
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec4 vColor;
out vec2 vUv;

void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
