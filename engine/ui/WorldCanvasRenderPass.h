#pragma once
#include <memory>
#include <vector>

#include "engine/render/RenderPass.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class UiGpu;

// Draws the world-space canvases into each camera that draws their layer, after the sky and the opaque
// objects and before the transparent ones: depth-tested against the scene (without writing depth, so the
// elements of one canvas stack in hierarchy order), blended over it, farther canvases first. The canvases are
// laid out here, as they stand at render time. It only draws into the target, so anti-aliasing stays on.
class WorldCanvasRenderPass : public RenderPass {
 public:
  explicit WorldCanvasRenderPass(std::shared_ptr<UiGpu> gpu);
  ~WorldCanvasRenderPass() override;
  WorldCanvasRenderPass(const WorldCanvasRenderPass&) = delete;
  WorldCanvasRenderPass& operator=(const WorldCanvasRenderPass&) = delete;

  RenderPassEvent Event() const override { return RenderPassEvent::BeforeTransparent; }
  bool ReadsTarget() const override { return false; }
  void Execute(const RenderContext& context) override;

  // Canvases and draws of the last camera it ran for.
  int LastCanvasCount() const { return canvasCount; }
  int LastDrawCalls() const { return drawCalls; }

 private:
  struct Batch {
    const Canvas* canvas;
    size_t firstIndex;
    size_t indexCount;
  };

  std::shared_ptr<UiGpu> gpu;
  UiMesh mesh;
  std::vector<Batch> batches;
  int canvasCount = 0;
  int drawCalls = 0;
  bool shaderMissing = false;
};

}  // namespace engine
