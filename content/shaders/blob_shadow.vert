#version 330 core
// A soft round shadow on a flat disc of radius 0.5 in its own x-z plane (scaled to the size it needs).
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;

uniform mat4 uViewProjection;

out vec2 vDisc;

void main() {
  vDisc = aPosition.xz * 2.0;
  gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
