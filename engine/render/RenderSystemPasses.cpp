// RenderSystem: running the plugged-in passes and the cameras' feature passes, and the helpers passes draw
// with.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/GlApi.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// Runs the plugged-in passes and the current camera's feature passes at a given event, and
// supplies the drawing helpers they call. RunPasses copies the camera frame into a context, hands
// it to each matching pass and resets GL state once afterwards. The sky and opaque helpers draw
// from currentFrame and do nothing while it is null, whereas Blit and ClearTarget work on the
// targets they are given. Passes may leave their own bindings and state behind, because the next
// pass gets the camera's target bound again.
RenderContext RenderSystem::ContextFor(const CameraFrame& frame) {
  RenderContext context;
  context.camera = frame.camera;
  context.target = frame.target;
  context.view = frame.view;
  context.projection = frame.projection;
  context.viewProjection = frame.viewProjection;
  context.cameraPosition = frame.position;
  context.renderer = this;
  return context;
}

void RenderSystem::RunPasses(RenderPassEvent event, const CameraFrame& frame) {
  bool ran = false;
  const RenderContext context = ContextFor(frame);
  // Binding comes before every pass, not once for the event, since Blit and ClearTarget leave
  // their own target bound.
  auto run = [&](RenderPass& pass) {
    frame.target->Bind();
    pass.Execute(context);
    ran = true;
  };
  for (const auto& pass : passes)
    if (pass->Event() == event) run(*pass);
  // Feature passes belong to one camera, so they are skipped at the frame-wide event;
  // PassesReadTarget ignores that event too.
  if (event != RenderPassEvent::AfterCameras) {
    for (const RenderFeaturePasses::Active& active : cameraFeatures) {
      if (active.pass->Event() != event) continue;
      run(*active.pass);
      ++stats.featurePasses;
    }
  }
  if (ran) ResetState();
}

// Plugged-in passes are tested first, so features are collected only when none of those reads the
// target. cameraFeatures serves as scratch space here, so a list needed for drawing must be
// collected after this call.
bool RenderSystem::PassesReadTarget(const std::vector<Camera*>& cameras) {
  const bool plugged = std::any_of(passes.begin(), passes.end(), [](const auto& pass) {
    return pass->Event() != RenderPassEvent::AfterCameras && pass->ReadsTarget();
  });
  if (plugged) return true;
  for (Camera* camera : cameras) {
    featurePasses.Collect(*camera, *this, cameraFeatures);
    for (const RenderFeaturePasses::Active& active : cameraFeatures)
      if (active.pass->Event() != RenderPassEvent::AfterCameras && active.pass->ReadsTarget()) return true;
  }
  cameraFeatures.clear();
  return false;
}

void RenderSystem::DrawCameraSky() {
  if (!currentFrame) return;
  const Camera& camera = *currentFrame->camera;
  if (camera.clearFlags == CameraClearFlags::Sky) {
    DrawSky(*currentFrame);
  } else if (camera.clearFlags == CameraClearFlags::SolidColor) {
    const Color& background = camera.backgroundColor;
    // Alpha is forced to 1 whatever the background colour holds, and depth is left alone. Clear
    // flags other than these two draw nothing.
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
}

// Reuses the opaque list already gathered for the current camera, so culled objects are absent
// from the mask too.
void RenderSystem::DrawCameraOpaque(const Material& material) {
  if (!currentFrame) return;
  Shader* shader = shaders.Get(material.shaderName);
  if (!shader) return;
  BindMaterial(material, *shader);
  // One material for all: batches go by mesh alone, as the shadow map's do.
  DrawItems(opaque, true, true);
}

void RenderSystem::Blit(const RenderTarget* source, const RenderTarget& destination, const Material& material) {
  Shader* shader = shaders.Get(material.shaderName);
  if (!shader) return;
  destination.Bind();
  BindMaterial(material, *shader);
  // Colour only: a pass changes what the picture shows, not how opaque it is.
  SetBlending(material, true);
  boundMaterial = nullptr;  // its texture unit is taken over below
  // A multisampled target's samples cannot be sampled: it gives nothing.
  const bool readable = source && source->Kind() != RenderTargetKind::Multisample;
  glActiveTexture(GL_TEXTURE0);
  if (readable && source->HasColor()) glBindTexture(GL_TEXTURE_2D, source->ColorTexture());
  else whiteTexture->Bind(0);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, readable && source->HasDepth() ? source->DepthTexture() : 0);
  // A 1000 by 500 source gives (0.001, 0.002). Without a source the uniform is not set here.
  if (source)
    Shader::SetVector2(shader->Location("uTexelSize"), Vector2(1.0f / static_cast<float>(source->Width()),
                                                               1.0f / static_cast<float>(source->Height())));
  // The triangle must cover every pixel whatever depth the destination holds and whichever winding
  // counts as front.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  DrawFullscreenTriangle();
  ++stats.drawCalls;
  // Nothing stays bound that a later target might draw into.
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Only the depth test comes back on: depth writes and culling are still off on return, so a pass
  // drawing geometry next must set them.
  glEnable(GL_DEPTH_TEST);
}

void RenderSystem::ClearTarget(const RenderTarget& target, const Color& color) {
  target.Bind();
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void RenderSystem::SetGpuTiming(bool on) {
  // Turning timing on twice keeps the running timer; turning it off destroys it.
  if (on && !gpuTimer) gpuTimer = std::make_unique<GpuFrameTimer>();
  if (!on) gpuTimer.reset();
}

}  // namespace engine
