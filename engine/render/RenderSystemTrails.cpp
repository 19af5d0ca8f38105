// RenderSystem: the ribbons of trail renderers and particle trails, built facing each camera.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

// Gathers the trail renderers and particle systems that one camera draws, sorts them by material,
// and has each append its triangles to a shared vertex array. Neighbours with the same material
// merge into one run, and the array is uploaded once before each run is drawn from its own range.
// The vertices are rebuilt per camera because they depend on its position.
void RenderSystem::DrawTrails(const CameraFrame& frame) {
  trailSources.clear();
  for (TrailRenderer* trail : TrailRenderer::AllTrailRenderers())
    if (trail->IsActiveAndEnabled() && frame.camera->DrawsLayer(trail->GetSceneObject().Layer()))
      trailSources.push_back({trail->SharedMaterial().get(), trail, nullptr});
  for (ParticleSystem* system : ParticleSystem::AllParticleSystems())
    if (system->IsActiveAndEnabled() && !system->Particles().empty() &&
        frame.camera->DrawsLayer(system->GetSceneObject().Layer()))
      trailSources.push_back({system->TrailMaterial().get(), nullptr, system});
  if (trailSources.empty()) return;
  // Trails of one material are built next to each other and go out in one draw.
  std::stable_sort(trailSources.begin(), trailSources.end(),
                   [](const TrailSource& a, const TrailSource& b) { return a.material < b.material; });

  const float now = Time::GameTime();
  trailData.clear();
  trailRuns.clear();
  for (const TrailSource& source : trailSources) {
    // Sources without a material add no vertices, so the ranges of the others stay contiguous.
    if (!source.material) continue;
    const size_t first = trailData.size() / TrailRibbon::VERTEX_FLOATS;
    if (source.trail) source.trail->AppendTriangles(frame.position, now, trailData);
    else source.system->AppendTrailTriangles(frame.position, now, trailData);
    // Counted in vertices, not floats. If two trails of one material add 12 and 6 vertices, they
    // form a run with first 0 and count 18, and the next material starts at 18.
    const size_t count = trailData.size() / TrailRibbon::VERTEX_FLOATS - first;
    if (count == 0) continue;
    // Extending the last run is valid only because sorting put equal materials side by side.
    if (!trailRuns.empty() && trailRuns.back().material == source.material) trailRuns.back().count += count;
    else trailRuns.push_back({source.material, first, count});
  }
  if (trailRuns.empty()) return;

  glBindBuffer(GL_ARRAY_BUFFER, trailBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(trailData.size() * sizeof(float)), trailData.data(),
               GL_STREAM_DRAW);
  for (const TrailRun& run : trailRuns) {
    // Passing false picks the material's plain program, without the additional lights. A run whose
    // shader is unavailable is skipped and the others still draw.
    Shader* shader = ShaderFor(*run.material, false);
    if (!shader) continue;
    BindMaterial(*run.material, *shader);
    glBindVertexArray(trailVertexArray);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    ++stats.drawCalls;
    stats.trailVertices += static_cast<int>(run.count);
  }
  glBindVertexArray(0);
  ResetState();
}

}  // namespace engine
