#version 330 core
// The material's colour, unlit.
uniform vec4 uColor;

out vec4 fragColor;

void main() { fragColor = uColor; }
