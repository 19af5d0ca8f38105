#version 330 core
// Lit surfaces: every mesh drawn with the "lit" shader.
#include "surface_vertex.glsl"
