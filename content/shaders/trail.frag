#version 330 core
// A trail's colour times the material's, soft at its two edges.
in vec3 vWorldPosition;
in vec4 vColor;
in vec2 vUv;

uniform vec4 uColor;
uniform vec3 uCameraPosition;

#include "fog.glsl"

out vec4 fragColor;

void main() {
  float across = abs(vUv.y * 2.0 - 1.0);
  float edge = 1.0 - across * across;
  vec4 color = vColor * uColor;
  fragColor = vec4(ApplyFog(color.rgb, vWorldPosition, uCameraPosition), color.a * edge);
}
