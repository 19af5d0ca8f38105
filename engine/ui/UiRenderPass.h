#pragma once
#include <cstdint>

#include "engine/render/RenderPass.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class RenderSystem;
class Shader;
class UiSystem;

// Draws every canvas over the finished frame, after the cameras and before the screen fade. All canvases
// share one shader and the two atlases, so the whole interface is one vertex upload and one draw, in canvas
// and hierarchy order (later over earlier); raw images split it, each run of them a draw with its texture.
class UiRenderPass : public RenderPass {
 public:
  explicit UiRenderPass(UiSystem& system);
  ~UiRenderPass() override;
  UiRenderPass(const UiRenderPass&) = delete;
  UiRenderPass& operator=(const UiRenderPass&) = delete;

  RenderPassEvent Event() const override { return RenderPassEvent::AfterCameras; }
  void Execute(const RenderContext& context) override;
  // The system is going away first: draw nothing from now on.
  void Detach() { system = nullptr; }

  int LastDrawCalls() const { return drawCalls; }

 private:
  void EnsureObjects();
  void UploadAtlases();
  // The uploaded mesh's triangles in index order: atlas stretches and texture runs, one draw each.
  void DrawRuns(RenderSystem& renderer, const Shader& shader);

  UiSystem* system;
  UiMesh mesh;
  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  unsigned spriteTexture = 0;
  unsigned glyphTexture = 0;
  uint64_t spriteVersion = 0;
  uint64_t glyphVersion = 0;
  int glyphHeight = 0;
  int spriteHeight = 0;
  int drawCalls = 0;
  bool shaderMissing = false;
};

}  // namespace engine
