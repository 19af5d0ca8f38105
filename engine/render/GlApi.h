#pragma once
// The one place the GL headers come in. OpenGL 3.3 core natively (functions resolved by libepoxy); the web
// build compiles the same calls against WebGL2's OpenGL ES 3.0. Code in this folder keeps to the calls and
// enums both have (no glPolygonMode, no GL_CLAMP_TO_BORDER, no glMapBuffer, no texture swizzles beyond ES).
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
