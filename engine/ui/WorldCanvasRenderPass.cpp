/*
 * Collects the world-space canvases a camera can see, sorts them by distance, writes them all into
 * one mesh and draws each as its own index range with its own matrix. The mesh, batches and
 * counters are members that every run starts afresh, so they describe the latest camera only.
 */
#include "engine/ui/WorldCanvasRenderPass.h"

#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGpu.h"
#include "engine/ui/UiResources.h"

namespace engine {

WorldCanvasRenderPass::WorldCanvasRenderPass(std::shared_ptr<UiGpu> gpu) : gpu(std::move(gpu)) {}

WorldCanvasRenderPass::~WorldCanvasRenderPass() = default;

void WorldCanvasRenderPass::Execute(const RenderContext& context) {
  // Reset before the early returns, so a camera with nothing to draw reports zero rather than the
  // previous camera's counts.
  canvasCount = 0;
  drawCalls = 0;
  if (!context.camera || !context.renderer || !context.target || shaderMissing) return;
  const Camera& camera = *context.camera;
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : Canvas::RootCanvasesInOrder())
    if (canvas->IsWorldSpace() && camera.DrawsLayer(canvas->GetSceneObject().Layer())) canvases.push_back(canvas);
  if (canvases.empty()) return;

  // Blended panels go back to front; canvases at one distance keep their drawing order.
  const Vector3 eye = camera.GetTransform().Position();
  // Distance is measured to each canvas's own position, not to its nearest corner: canvases at 12,
  // 5 and 8 m are drawn in the order 12, 8, 5.
  std::stable_sort(canvases.begin(), canvases.end(), [&eye](const Canvas* a, const Canvas* b) {
    return glm::distance(a->GetTransform().Position(), eye) > glm::distance(b->GetTransform().Position(), eye);
  });
  const Vector2 screen(static_cast<float>(context.target->Width()), static_cast<float>(context.target->Height()));
  UiResources& resources = UiResources::Shared();
  mesh.Clear();
  batches.clear();
  for (Canvas* canvas : canvases) {
    canvas->UpdateLayout(screen);
    // The index count before and after Populate marks the canvas's range. If the first canvas adds
    // 600 indices and the second 300, the batches are (0, 600) and (600, 300); a canvas that adds
    // none gets no batch but still counts in canvasCount.
    const size_t first = mesh.indices.size();
    canvas->Populate(mesh, resources);
    if (mesh.indices.size() > first) batches.push_back({canvas, first, mesh.indices.size() - first});
  }
  canvasCount = static_cast<int>(canvases.size());
  if (batches.empty()) return;

  Shader* shader = context.renderer->Shaders().Get("ui", {"WORLD_SPACE"});
  if (!shader) {
    // Stays set for the life of the pass, so later runs return at the top without asking for the
    // shader again.
    shaderMissing = true;  // reported once by the library
    return;
  }
  // Unculled: a label seen from behind still shows (mirrored), as a sheet of paper would.
  gpu->Begin(mesh, *shader, context.target->Width(), context.target->Height());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  const int toClip = shader->Location("uCanvasToClip");
  for (const Batch& batch : batches) {
    // Read right to left: canvas space to world, then world to clip. The mesh is shared, so the
    // matrix must be set before each draw.
    Shader::SetMatrix4(toClip, context.viewProjection * batch.canvas->GetTransform().LocalToWorldMatrix());
    gpu->Draw(batch.firstIndex, batch.indexCount);
    ++drawCalls;
  }
  gpu->Finish();
}

}  // namespace engine
