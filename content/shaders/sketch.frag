#version 330 core
// A pencil sketch on paper: the surface's own colours are ignored. How much light arrives (every light the lit
// shader takes, shadows included) sets the pencil's shading: a light wash, then hatching in screen space that
// thickens into cross-hatching where it is dark; faces seen edge-on darken into outlines.
in vec3 vWorldPosition;
in vec3 vNormal;

uniform float uFlatShading;
uniform vec4 uColor;  // multiplies the paper (and so the whole sketch)

uniform vec4 uPaperColor;
uniform vec4 uPencilColor;
// Share of the turn towards edge-on over which faces darken into outline (0 none, 1 all of it).
uniform float uEdgeWidth;
// Pixels between hatching lines.
uniform float uHatchSpacing;
// Darkest wash in full shade (0..1 of the way to pencil).
uniform float uShadeStrength;

#include "lighting.glsl"

out vec4 fragColor;

// A pencil line every `spacing` along coordinate, about a pixel wide whatever the spacing.
float Hatch(float coordinate, float spacing) {
  float t = coordinate / max(spacing, 1.0);
  float fromLine = abs(fract(t) - 0.5) * max(spacing, 1.0);
  return 1.0 - smoothstep(0.35, 1.1, fromLine);
}

void main() {
  vec3 normal = SurfaceNormal(vWorldPosition, vNormal, uFlatShading > 0.5);
  vec3 light = SurfaceLight(vWorldPosition, normal);
  float brightness = clamp(dot(light, vec3(0.2126, 0.7152, 0.0722)), 0.0, 1.0);
  float shade = 1.0 - brightness;

  vec2 pixel = gl_FragCoord.xy;
  float ink = shade * uShadeStrength;
  // Diagonal strokes from a fifth of the way into shade, crossing strokes from half way.
  ink = max(ink, Hatch(pixel.x + pixel.y, uHatchSpacing) * smoothstep(0.2, 0.35, shade) * 0.6);
  ink = max(ink, Hatch(pixel.x - pixel.y, uHatchSpacing) * smoothstep(0.5, 0.65, shade) * 0.75);

  vec3 toCamera = normalize(uCameraPosition - vWorldPosition);
  float edgeOn = 1.0 - abs(dot(normal, toCamera));
  float outline = smoothstep(1.0 - max(uEdgeWidth, 1e-3), 1.0, edgeOn);
  ink = max(ink, outline * 0.9);

  vec3 paper = uPaperColor.rgb * uColor.rgb;
  fragColor = vec4(mix(paper, uPencilColor.rgb, clamp(ink, 0.0, 1.0)), uColor.a);
}
