#version 330 core
// A picture (uTexture, filtered to the target's size) times the material's colour.
in vec2 vUv;

uniform sampler2D uTexture;
uniform vec4 uColor;

out vec4 fragColor;

void main() { fragColor = texture(uTexture, vUv) * uColor; }
