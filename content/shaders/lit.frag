#version 330 core
// The main directional light with a shadow map, additional lights, hemisphere ambient, emission and fog.
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uUseVertexColor;
uniform float uFlatShading;
uniform sampler2D uTexture;

#include "lighting.glsl"
#include "fog.glsl"

out vec4 fragColor;

void main() {
  vec3 normal = SurfaceNormal(vWorldPosition, vNormal, uFlatShading > 0.5);
  vec4 base = uColor * texture(uTexture, vUv);
  if (uUseVertexColor > 0.5) base *= vColor;
  vec3 color = base.rgb * SurfaceLight(vWorldPosition, normal) + uEmission;
  fragColor = vec4(ApplyFog(color, vWorldPosition, uCameraPosition), base.a);
}
