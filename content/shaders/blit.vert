#version 330 core
// A picture drawn over a target: one triangle over it.
#include "fullscreen_vertex.glsl"
