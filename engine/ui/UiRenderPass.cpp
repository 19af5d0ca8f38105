/*
 * Rebuilds the screen-space interface mesh on each Execute and draws it over the target. Execute
 * has the system lay out, fills the mesh from the canvases and lets the shared UiGpu upload it;
 * DrawRuns then alternates between atlas stretches and textured runs. Nothing is uploaded when the
 * mesh is empty or the shader is missing.
 */
#include "engine/ui/UiRenderPass.h"

#include <utility>

#include "engine/render/GlApi.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGpu.h"
#include "engine/ui/UiResources.h"
#include "engine/ui/UiSystem.h"

namespace engine {

UiRenderPass::UiRenderPass(UiSystem& system, std::shared_ptr<UiGpu> gpu) : system(&system), gpu(std::move(gpu)) {}

UiRenderPass::~UiRenderPass() = default;

void UiRenderPass::DrawRuns(RenderSystem& renderer, const Shader& shader) {
  auto draw = [this](size_t first, size_t count) {
    if (count == 0) return;
    gpu->Draw(first, count);
    ++drawCalls;
  };
  constexpr int TEXTURE_UNIT = 2;
  Shader::SetInt(shader.Location("uTexture"), TEXTURE_UNIT);
  size_t next = 0;
  for (const UiTextureRun& run : mesh.textureRuns) {
    draw(next, run.firstIndex - next);
    // Moved on before the target check, so a run without a target is left out rather than drawn
    // with the atlases. With 30 indices and a run of 6 at 12, the draws cover 12, 6 and 12.
    next = run.firstIndex + run.indexCount;
    const RenderTarget* target = renderer.TextureTarget(*run.texture);
    if (!target) continue;  // the renderer has said why
    glActiveTexture(GL_TEXTURE0 + TEXTURE_UNIT);
    glBindTexture(GL_TEXTURE_2D, target->ColorTexture());
    draw(run.firstIndex, run.indexCount);
  }
  draw(next, mesh.indices.size() - next);
  glActiveTexture(GL_TEXTURE0 + TEXTURE_UNIT);
  // Keeps the last run's texture from staying bound for sampling when a later pass renders into
  // it.
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

void UiRenderPass::Execute(const RenderContext& context) {
  // Reset ahead of the early returns, so LastDrawCalls gives 0 for a skipped frame.
  drawCalls = 0;
  if (!system || !context.renderer || !context.target || shaderMissing) return;
  const Vector2 screen(static_cast<float>(context.target->Width()), static_cast<float>(context.target->Height()));
  system->UpdateLayout(screen);
  UiResources& resources = UiResources::Shared();
  mesh.Clear();
  for (const Canvas* canvas : Canvas::RootCanvasesInOrder())
    if (!canvas->IsWorldSpace()) canvas->Populate(mesh, resources);
  UiStats& stats = system->MutableStats();
  stats.vertices = static_cast<int>(mesh.vertices.size());
  stats.drawCalls = 0;
  if (mesh.indices.empty()) return;

  Shader* shader = context.renderer->Shaders().Get("ui");
  if (!shader) {
    // Stays set, so later calls return before the layout.
    shaderMissing = true;  // reported once by the library
    return;
  }
  gpu->Begin(mesh, *shader, context.target->Width(), context.target->Height());
  glDisable(GL_DEPTH_TEST);  // over the whole frame
  Shader::SetVector2(shader->Location("uScreenSize"), screen);
  DrawRuns(*context.renderer, *shader);
  stats.drawCalls = drawCalls;
  gpu->Finish();
}

}  // namespace engine
