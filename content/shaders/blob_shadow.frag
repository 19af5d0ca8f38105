#version 330 core
// Darkest in the middle and fading to nothing at the rim; _Alpha sets its strength.
in vec2 vDisc;

uniform vec4 uColor;
uniform float _Alpha;

out vec4 fragColor;

void main() {
  float fromCentre = length(vDisc);
  float shade = 1.0 - smoothstep(0.25, 1.0, fromCentre);
  fragColor = vec4(uColor.rgb, uColor.a * _Alpha * shade);
}
