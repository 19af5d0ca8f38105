#version 330 core
// The light-shaft blur: one triangle over the camera's picture.
#include "fullscreen_vertex.glsl"
