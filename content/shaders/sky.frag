#version 330 core
// Gradient sky with the main light's disc (the moon or the sun) and stars.
in vec2 vNdc;

uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec4 uSkyParams;  // disc cosine, glow, star density, star brightness
uniform vec3 uSkyDiscColor;

out vec4 fragColor;

float Hash(vec3 p) {
  p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

void main() {
  vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(farPoint.xyz / farPoint.w - uCameraPosition);
  float height = direction.y;

  vec3 color;
  if (height >= 0.0) {
    color = mix(uSkyHorizon, uSkyZenith, pow(height, 0.6));
  } else {
    color = mix(uSkyHorizon, uSkyGround, clamp(-height * 6.0, 0.0, 1.0));
  }

  if (uSkyParams.z > 0.0 && height > 0.0) {
    vec3 p = direction * 260.0;
    vec3 cell = floor(p);
    if (Hash(cell) < uSkyParams.z) {
      vec3 centre = cell + 0.5 + (vec3(Hash(cell + 3.1), Hash(cell + 5.7), Hash(cell + 9.3)) - 0.5) * 0.5;
      float star = smoothstep(0.45, 0.0, length(p - centre));
      float twinkle = 0.45 + 0.55 * Hash(cell + 1.9);
      color += vec3(star * twinkle * uSkyParams.w * smoothstep(0.0, 0.25, height));
    }
  }

  vec3 toLight = -uLightDirection;
  float alignment = dot(direction, toLight);
  if (uSkyParams.x < 1.0) {
    float edge = max(fwidth(alignment), 1e-5);
    float disc = smoothstep(uSkyParams.x - edge, uSkyParams.x + edge, alignment);
    float glow = pow(max(alignment, 0.0), 180.0) * uSkyParams.y + pow(max(alignment, 0.0), 12.0) * uSkyParams.y * 0.25;
    color = mix(color + uSkyDiscColor * glow, uSkyDiscColor, disc);
  }
  fragColor = vec4(color, 1.0);
}
