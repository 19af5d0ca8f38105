#version 330 core
in vec3 vWorldPosition;
in vec4 vColor;
in vec2 vUv;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uUseVertexColor;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;

#include "fog.glsl"

out vec4 fragColor;

void main() {
  vec4 base = uColor * texture(uTexture, vUv);
  if (uUseVertexColor > 0.5) base *= vColor;
  fragColor = vec4(ApplyFog(base.rgb + uEmission, vWorldPosition, uCameraPosition), base.a);
}
