#pragma once
// The one place the GL headers come in. OpenGL 3.3 core natively (functions resolved by libepoxy); the web
// build compiles the same calls against WebGL2's OpenGL ES 3.0. Code in this folder keeps to the calls and
// enums both have (no glPolygonMode, no GL_CLAMP_TO_BORDER, no glMapBuffer, no texture swizzles beyond ES).
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstddef>

namespace engine {

// GL takes a byte offset into the bound buffer (vertex attributes, element ranges) in a pointer argument.
inline const void* GlBufferOffset(size_t bytes) {
  return reinterpret_cast<const void*>(bytes);  // NOLINT(performance-no-int-to-ptr): the API's own convention
}

}  // namespace engine
