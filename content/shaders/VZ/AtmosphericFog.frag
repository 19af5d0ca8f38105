#version 330 core
// Atmospheric fog over the opaque scene, from a copy of the camera's depth (uDepthTexture): each pixel's point
// is found again in the world and covered by fog as thick as the air between it and the camera, blended over
// the picture with that opacity. Towards the sun the fog takes the sun's colour; the sky (nothing drawn there)
// is fogged as far away as the far plane, times _SkyAlpha. With _UseHeightFog the fog also thins with height
// above the camera: full up to _FogHeightStart, gone at _FogHeightEnd (and a second, thinner layer up to
// _ExtraFogHeightEnd when that is higher than the start).
in vec2 vUv;

uniform sampler2D uDepthTexture;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform mat4 _InverseView;
uniform mat4 _InverseProjection;

uniform vec4 _Color;
uniform vec4 _SunColor;
uniform float _FogDensity;
uniform float _FogDensityPower;
uniform float _SkyAlpha;
uniform int _UseHeightFog;
uniform float _FogHeightStart;
uniform float _FogHeightEnd;
uniform float _FogHeightPower;
uniform float _ExtraFogHeightEnd;
uniform float _ExtraFogHeightPower;
uniform float _DirectionalIntesity;
uniform float _DirectionalPower;

out vec4 fragColor;

// 1 at or below the start, 0 from end up, shaped by power.
float HeightLayer(float height, float end, float power) {
  float span = end - _FogHeightStart;
  if (span <= 0.0) return height <= _FogHeightStart ? 1.0 : 0.0;
  return pow(clamp((end - height) / span, 0.0, 1.0), max(power, 1e-3));
}

void main() {
  float depth = texture(uDepthTexture, vUv).r;
  bool sky = depth >= 1.0;
  vec4 viewPoint = _InverseProjection * vec4(vUv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
  viewPoint /= viewPoint.w;
  vec3 worldPoint = (_InverseView * vec4(viewPoint.xyz, 1.0)).xyz;
  vec3 toPoint = worldPoint - uCameraPosition;
  float distanceToPoint = length(toPoint);

  float thickness = pow(max(_FogDensity * distanceToPoint, 0.0), max(_FogDensityPower, 1e-3));
  float fog = 1.0 - exp(-thickness);
  if (_UseHeightFog != 0) {
    float height = worldPoint.y - uCameraPosition.y;
    float layer = HeightLayer(height, _FogHeightEnd, _FogHeightPower);
    if (_ExtraFogHeightEnd > _FogHeightStart)
      layer = max(layer, HeightLayer(height, _ExtraFogHeightEnd, _ExtraFogHeightPower) * 0.5);
    fog *= layer;
  }
  if (sky) fog *= _SkyAlpha;

  vec3 direction = toPoint / max(distanceToPoint, 1e-4);
  float towardsSun = pow(max(dot(direction, -uLightDirection), 0.0), max(_DirectionalPower, 1e-3));
  vec3 color = mix(_Color.rgb, _SunColor.rgb, clamp(towardsSun * _DirectionalIntesity, 0.0, 1.0));
  fragColor = vec4(color, clamp(fog * _Color.a, 0.0, 1.0));
}
