#version 330 core
// The atmospheric fog pass: one triangle over the camera's picture.
#include "fullscreen_vertex.glsl"
