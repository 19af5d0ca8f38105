#version 330 core
// Light shafts: the occluder mask (uTexture: the sky as it is, whatever stands in front of it black) is
// gathered along the line from each pixel towards _Center (where the light is on screen, in viewport units)
// over _BlurWidth of the way, the samples nearest the pixel weighing most, and added over the picture times
// _Intensity. Only the mask's light near the centre counts, so the rays come from the sun and its glow rather
// than from the whole sky; whatever stands in front of them leaves a dark streak, and the light comes in broad
// beams around the centre, as through uneven air.
in vec2 vUv;

uniform sampler2D uTexture;
uniform vec2 uTexelSize;
uniform float _Intensity;
uniform vec4 _Center;
uniform float _BlurWidth;

out vec4 fragColor;

const int SAMPLES = 40;
// Each sample further along the ray weighs this much of the one before it.
const float DECAY = 0.98;
// How fast the mask's light falls off with its distance from the centre (in heights of the picture).
const float FALLOFF = 5.0;
// The air is not even: the light comes in broad beams around the centre, this much brighter and darker.
const float BEAMS = 0.35;

void main() {
  // Distances in heights of the picture, whatever its shape.
  float aspect = uTexelSize.y / uTexelSize.x;
  vec2 stepUv = (_Center.xy - vUv) * (_BlurWidth / float(SAMPLES));
  vec2 uv = vUv;
  vec3 sum = vec3(0.0);
  float total = 0.0;
  float weight = 1.0;
  for (int i = 0; i < SAMPLES; ++i) {
    vec2 offset = (uv - _Center.xy) * vec2(aspect, 1.0);
    float near = exp(-dot(offset, offset) * FALLOFF);
    sum += texture(uTexture, uv).rgb * (near * weight);
    total += weight;
    weight *= DECAY;
    uv += stepUv;
  }
  vec2 fromCentre = (vUv - _Center.xy) * vec2(aspect, 1.0);
  float angle = atan(fromCentre.y, fromCentre.x);
  float beams = 1.0 - BEAMS + BEAMS * 2.0 * (0.5 + 0.25 * sin(angle * 13.0) + 0.25 * sin(angle * 29.0 + 1.7));
  fragColor = vec4(sum / total * _Intensity * beams, 1.0);
}
