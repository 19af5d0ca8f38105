#version 330 core
// Fast approximate anti-aliasing over a camera's picture.
#include "fullscreen_vertex.glsl"
