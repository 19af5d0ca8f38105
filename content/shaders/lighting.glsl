// Light arriving at a surface, for the fragment stages of lit surfaces: the main directional light with its
// shadow map, hemisphere ambient and, in the ADDITIONAL_LIGHTS variant the renderer draws objects that have
// some with, up to MAX_ADDITIONAL_LIGHTS point, spot or further directional lights.
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform mat4 uShadowMatrix;
uniform sampler2DShadow uShadowMap;
uniform vec4 uShadowParams;
uniform vec2 uShadowFade;
uniform float uShadowSoft;

#ifdef ADDITIONAL_LIGHTS
uniform int uAdditionalLightCount;
uniform vec4 uAdditionalLightPositions[MAX_ADDITIONAL_LIGHTS];
uniform vec4 uAdditionalLightColors[MAX_ADDITIONAL_LIGHTS];
uniform vec4 uAdditionalLightDirections[MAX_ADDITIONAL_LIGHTS];
uniform vec4 uAdditionalLightFalloffs[MAX_ADDITIONAL_LIGHTS];
#endif

// The surface's normal facing the viewer: the face's own (from how the position changes across the screen)
// for flat shading, else the interpolated one.
vec3 SurfaceNormal(vec3 worldPosition, vec3 interpolated, bool flatShading) {
  if (flatShading) return normalize(cross(dFdy(worldPosition), dFdx(worldPosition)));
  vec3 normal = normalize(interpolated);
  return gl_FrontFacing ? normal : -normal;
}

float ShadowFactor(vec3 worldPosition, vec3 normal) {
  if (uShadowParams.z < 0.5) return 1.0;
  vec4 shadowPosition = uShadowMatrix * vec4(worldPosition + normal * uShadowParams.w, 1.0);
  vec3 coord = shadowPosition.xyz / shadowPosition.w;
  if (coord.x <= 0.0 || coord.x >= 1.0 || coord.y <= 0.0 || coord.y >= 1.0 || coord.z >= 1.0) return 1.0;
  float lit;
  if (uShadowSoft > 0.5) {
    // Four bilinear comparison taps: a soft edge about two texels wide.
    float texel = uShadowParams.y;
    lit = texture(uShadowMap, vec3(coord.xy + vec2(-0.75, -0.75) * texel, coord.z));
    lit += texture(uShadowMap, vec3(coord.xy + vec2(0.75, -0.75) * texel, coord.z));
    lit += texture(uShadowMap, vec3(coord.xy + vec2(-0.75, 0.75) * texel, coord.z));
    lit += texture(uShadowMap, vec3(coord.xy + vec2(0.75, 0.75) * texel, coord.z));
    lit *= 0.25;
  } else {
    lit = texture(uShadowMap, coord);
  }
  float distanceToCamera = length(worldPosition - uCameraPosition);
  float fade = clamp((distanceToCamera - uShadowFade.x) / max(uShadowFade.y - uShadowFade.x, 0.001), 0.0, 1.0);
  return mix(1.0 - uShadowParams.x * (1.0 - lit), 1.0, fade);
}

vec3 AmbientLight(vec3 normal) { return mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5); }

vec3 MainLight(vec3 worldPosition, vec3 normal) {
  float facing = max(dot(normal, -uLightDirection), 0.0);
  float shadow = facing > 0.0 ? ShadowFactor(worldPosition, normal) : 1.0;
  return uLightColor * facing * shadow;
}

#ifdef ADDITIONAL_LIGHTS
// Point and spot lights fall off as 1/d², windowed by (1 − (d/range)⁴)² so they end at their range without an
// edge; a spot's cone fades as saturate(cos · scale + offset)². Directional ones (w 0) do neither.
vec3 AdditionalLight(vec3 worldPosition, vec3 normal) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < MAX_ADDITIONAL_LIGHTS; ++i) {
    if (i >= uAdditionalLightCount) break;
    vec4 place = uAdditionalLightPositions[i];
    vec4 falloff = uAdditionalLightFalloffs[i];
    vec3 toLight = place.xyz - worldPosition * place.w;
    float distanceSquared = max(dot(toLight, toLight), 1e-4);
    vec3 direction = toLight * inversesqrt(distanceSquared);
    float ratio = distanceSquared * falloff.x;
    float window = clamp(1.0 - ratio * ratio, 0.0, 1.0);
    float attenuation = place.w > 0.5 ? window * window / distanceSquared : 1.0;
    float cone = clamp(dot(uAdditionalLightDirections[i].xyz, -direction) * falloff.y + falloff.z, 0.0, 1.0);
    sum += uAdditionalLightColors[i].rgb * (max(dot(normal, direction), 0.0) * attenuation * cone * cone);
  }
  return sum;
}
#endif

// Everything that lights the surface, to multiply its colour with.
vec3 SurfaceLight(vec3 worldPosition, vec3 normal) {
  vec3 light = AmbientLight(normal) + MainLight(worldPosition, normal);
#ifdef ADDITIONAL_LIGHTS
  light += AdditionalLight(worldPosition, normal);
#endif
  return light;
}
