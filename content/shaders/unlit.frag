#version 330 core
in vec3 vWorldPosition;
in vec4 vColor;
in vec2 vUv;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uUseVertexColor;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec4 uFogParams;

out vec4 fragColor;

void main() {
  vec4 base = uColor * texture(uTexture, vUv);
  if (uUseVertexColor > 0.5) base *= vColor;
  vec3 color = base.rgb + uEmission;
  if (uFogParams.w > 0.5) {
    float distanceToCamera = length(vWorldPosition - uCameraPosition);
    float fog = 1.0 - exp(-uFogParams.x * max(distanceToCamera - uFogParams.y, 0.0));
    color = mix(color, uFogColor, min(fog, uFogParams.z));
  }
  fragColor = vec4(color, base.a);
}
