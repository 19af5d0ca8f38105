#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

class Shader;
class UiMesh;

// The interface's GPU side, shared by the screen and the world-space passes: one vertex array over a stream
// buffer, and the sprite and glyph atlases as textures kept in step with the CPU atlases (only the rows that
// changed are sent again). Needs the GL context current; frees its objects with it.
class UiGpu {
 public:
  UiGpu() = default;
  ~UiGpu();
  UiGpu(const UiGpu&) = delete;
  UiGpu& operator=(const UiGpu&) = delete;

  // Sends the atlases' changes and the mesh, and readies a target of that size for drawing it with the
  // shader: blending colour over the frame (whose alpha stays opaque), no depth writes, no culling, the atlases
  // on units 0 and 1. Depth testing is the caller's.
  void Begin(const UiMesh& mesh, Shader& shader, int width, int height);
  // Draws count indices of the mesh from first.
  void Draw(size_t first, size_t count) const;
  // Unbinds what Begin bound and turns blending off and depth writes on again.
  void Finish() const;

 private:
  void EnsureObjects();
  void UploadAtlases();
  void BindAtlases(const Shader& shader) const;

  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  unsigned spriteTexture = 0;
  unsigned glyphTexture = 0;
  uint64_t spriteVersion = 0;
  uint64_t glyphVersion = 0;
  int glyphHeight = 0;
  int spriteHeight = 0;
};

}  // namespace engine
