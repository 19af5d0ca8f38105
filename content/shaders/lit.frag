#version 330 core
// One directional light with a shadow map, hemisphere ambient, emission and distance fog.
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uUseVertexColor;
uniform float uFlatShading;
uniform sampler2D uTexture;

uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec4 uFogParams;
uniform mat4 uShadowMatrix;
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadowParams;
uniform vec2 uShadowFade;

out vec4 fragColor;

float ShadowFactor(vec3 normal) {
  if (uShadowParams.z < 0.5) return 1.0;
  vec4 shadowPosition = uShadowMatrix * vec4(vWorldPosition + normal * uShadowParams.w, 1.0);
  vec3 coord = shadowPosition.xyz / shadowPosition.w;
  if (coord.x <= 0.0 || coord.x >= 1.0 || coord.y <= 0.0 || coord.y >= 1.0 || coord.z >= 1.0) return 1.0;
  // Four bilinear comparison taps: a soft edge about two texels wide.
  float texel = uShadowParams.y;
  float lit = texture(uShadowMap, vec3(coord.xy + vec2(-0.75, -0.75) * texel, coord.z));
  lit += texture(uShadowMap, vec3(coord.xy + vec2(0.75, -0.75) * texel, coord.z));
  lit += texture(uShadowMap, vec3(coord.xy + vec2(-0.75, 0.75) * texel, coord.z));
  lit += texture(uShadowMap, vec3(coord.xy + vec2(0.75, 0.75) * texel, coord.z));
  lit *= 0.25;
  float distanceToCamera = length(vWorldPosition - uCameraPosition);
  float fade = clamp((distanceToCamera - uShadowFade.x) / max(uShadowFade.y - uShadowFade.x, 0.001), 0.0, 1.0);
  return mix(1.0 - uShadowParams.x * (1.0 - lit), 1.0, fade);
}

void main() {
  vec3 normal;
  if (uFlatShading > 0.5) {
    // The face's own normal, towards the viewer, from how the position changes across the screen.
    normal = normalize(cross(dFdy(vWorldPosition), dFdx(vWorldPosition)));
  } else {
    normal = normalize(vNormal);
    if (!gl_FrontFacing) normal = -normal;
  }
  vec4 base = uColor * texture(uTexture, vUv);
  if (uUseVertexColor > 0.5) base *= vColor;

  float facing = max(dot(normal, -uLightDirection), 0.0);
  float shadow = facing > 0.0 ? ShadowFactor(normal) : 1.0;
  vec3 ambient = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
  vec3 color = base.rgb * (ambient + uLightColor * facing * shadow) + uEmission;

  if (uFogParams.w > 0.5) {
    float distanceToCamera = length(vWorldPosition - uCameraPosition);
    float fog = 1.0 - exp(-uFogParams.x * max(distanceToCamera - uFogParams.y, 0.0));
    color = mix(color, uFogColor, min(fog, uFogParams.z));
  }
  fragColor = vec4(color, base.a);
}
