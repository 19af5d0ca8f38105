// Distance fog: opacity = min(max opacity, 1 − e^(−density · (d − start))) towards uFogColor, when on.
uniform vec3 uFogColor;
uniform vec4 uFogParams;  // density, start distance, max opacity, on (0/1)

vec3 ApplyFog(vec3 color, vec3 worldPosition, vec3 cameraPosition) {
  if (uFogParams.w < 0.5) return color;
  float distanceToCamera = length(worldPosition - cameraPosition);
  float fog = 1.0 - exp(-uFogParams.x * max(distanceToCamera - uFogParams.y, 0.0));
  return mix(color, uFogColor, min(fog, uFogParams.z));
}
