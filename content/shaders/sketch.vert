#version 330 core
// Pencil sketches of lit surfaces (build plans): the lit shader's vertex stage.
#include "surface_vertex.glsl"
