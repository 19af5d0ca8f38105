#pragma once
#include <memory>

#include "engine/render/RenderPass.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class RenderSystem;
class Shader;
class UiGpu;
class UiSystem;

// Draws every screen-space canvas over the finished frame, after the cameras and before the screen fade. All
// canvases share one shader and the two atlases, so the whole interface is one vertex upload and one draw, in
// canvas and hierarchy order (later over earlier); raw images split it, each run of them a draw with its
// texture. World-space canvases are WorldCanvasRenderPass's.
class UiRenderPass : public RenderPass {
 public:
  UiRenderPass(UiSystem& system, std::shared_ptr<UiGpu> gpu);
  ~UiRenderPass() override;
  UiRenderPass(const UiRenderPass&) = delete;
  UiRenderPass& operator=(const UiRenderPass&) = delete;

  RenderPassEvent Event() const override { return RenderPassEvent::AfterCameras; }
  void Execute(const RenderContext& context) override;
  // The system is going away first: draw nothing from now on.
  void Detach() { system = nullptr; }

  int LastDrawCalls() const { return drawCalls; }

 private:
  // The uploaded mesh's triangles in index order: atlas stretches and texture runs, one draw each.
  void DrawRuns(RenderSystem& renderer, const Shader& shader);

  UiSystem* system;
  std::shared_ptr<UiGpu> gpu;
  UiMesh mesh;
  int drawCalls = 0;
  bool shaderMissing = false;
};

}  // namespace engine
