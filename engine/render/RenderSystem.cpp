/*
 * Draws each frame into an off-screen target and, if asked, copies it to the window. Render()
 * settles quality, targets, world bounds and lights first, then draws one shadow map, then runs
 * the cameras in depth order; each collects its visible meshes into sorted lists that DrawItems()
 * turns into draw calls. Frame-wide passes and the screen fade follow. The bound shader, material
 * and winding are remembered to skip repeated GL calls, so code that changes GL state on its own
 * has to be followed by ResetState() before items are drawn again.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlApi.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenFade.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRibbon.h"

namespace engine {
namespace {

constexpr const char* BUILTIN_SHADERS[] = {"lit", "unlit", "shadow", "sky", "line", "overlay", "fxaa", "sketch"};
// Shaders that take additional lights do so in a variant with this define, drawn only for objects that have
// some: the rest keep a program without the lights' uniforms, which costs nothing extra per draw.
constexpr const char* ADDITIONAL_LIGHTS_DEFINE = "ADDITIONAL_LIGHTS";
constexpr const char* BUILTIN_LIT_SHADERS[] = {"lit", "sketch"};
// Floats per line vertex: position, colour.
constexpr size_t LINE_FLOATS = 7;
// Casters this far behind the shadowed area (towards the light) still throw their shadow into it.
constexpr float SHADOW_CASTER_REACH = 150.0f;
// Meshes nobody holds any more are released every so many frames.
constexpr uint64_t EVICT_INTERVAL = 120;

Vector3 Rgb(const Color& color) { return Vector3(color); }

// A mirrored object (an odd number of negative scale axes) shows its triangles from the other side.
bool Mirrored(const Matrix4& model) { return glm::determinant(glm::mat3(model)) < 0.0f; }

}  // namespace

// The light limit goes to the shaders as a define, so they and AdditionalLights share one number.
// GL objects are made here, so a context has to be current.
RenderSystem::RenderSystem(std::filesystem::path shaderDirectory)
    : shaders(std::move(shaderDirectory), ShaderSource::NativeDialect(),
              {fmt::format("MAX_ADDITIONAL_LIGHTS {}", AdditionalLights::MAX_PER_OBJECT)}) {
  // One opaque white texel stands in for a missing texture: sampling it gives 1 in each channel,
  // which leaves a colour multiplied by it unchanged.
  whiteTexture = std::make_unique<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255}, TextureFilter::Point);
  defaultMaterial = std::make_shared<Material>("lit");
  glGenBuffers(1, &instanceBuffer);
  glGenBuffers(1, &lineBuffer);
  glGenVertexArrays(1, &lineVertexArray);
  glBindVertexArray(lineVertexArray);
  // glVertexAttribPointer stores the currently bound buffer in the vertex array, so both have to
  // be bound before the attributes are described. Later uploads replace the buffer's data without
  // describing the layout again.
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
  const auto stride = static_cast<GLsizei>(LINE_FLOATS * sizeof(float));
  glEnableVertexAttribArray(Shader::ATTRIBUTE_POSITION);
  glVertexAttribPointer(Shader::ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, stride, GlBufferOffset(0));
  glEnableVertexAttribArray(Shader::ATTRIBUTE_COLOR);
  glVertexAttribPointer(Shader::ATTRIBUTE_COLOR, 4, GL_FLOAT, GL_FALSE, stride, GlBufferOffset(3 * sizeof(float)));
  glGenVertexArrays(1, &emptyVertexArray);
  glGenBuffers(1, &trailBuffer);
  glGenVertexArrays(1, &trailVertexArray);
  glBindVertexArray(trailVertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, trailBuffer);
  const auto trailStride = static_cast<GLsizei>(TrailRibbon::VERTEX_FLOATS * sizeof(float));
  glEnableVertexAttribArray(Shader::ATTRIBUTE_POSITION);
  glVertexAttribPointer(Shader::ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, trailStride, GlBufferOffset(0));
  glEnableVertexAttribArray(Shader::ATTRIBUTE_COLOR);
  glVertexAttribPointer(Shader::ATTRIBUTE_COLOR, 4, GL_FLOAT, GL_FALSE, trailStride, GlBufferOffset(3 * sizeof(float)));
  glEnableVertexAttribArray(Shader::ATTRIBUTE_UV);
  glVertexAttribPointer(Shader::ATTRIBUTE_UV, 2, GL_FLOAT, GL_FALSE, trailStride, GlBufferOffset(7 * sizeof(float)));
  glBindVertexArray(0);
  // Until a light casts shadows the shadow unit holds a tiny map, so samplers always see a complete texture.
  shadowTarget = std::make_unique<RenderTarget>(1, 1, RenderTargetKind::ShadowDepth);
}

RenderSystem::~RenderSystem() {
  // Passes release their GL targets while the context is still there.
  featurePasses.Clear();
  passes.clear();
  gpuTimer.reset();
  meshes.clear();
  // These names come from glGen* calls and have no owning object, so they are deleted by hand.
  // Members held by smart pointers go after this body, so the context has to last until then.
  glDeleteBuffers(1, &instanceBuffer);
  glDeleteBuffers(1, &lineBuffer);
  glDeleteVertexArrays(1, &lineVertexArray);
  glDeleteVertexArrays(1, &emptyVertexArray);
  glDeleteBuffers(1, &trailBuffer);
  glDeleteVertexArrays(1, &trailVertexArray);
}

bool RenderSystem::LoadBuiltinShaders() {
  bool ok = true;
  // Get() stands left of && so that it runs even after a failure: each listed shader is tried, and
  // one that fails makes the whole result false.
  for (const char* name : BUILTIN_SHADERS) ok = shaders.Get(name) != nullptr && ok;
  for (const char* name : BUILTIN_LIT_SHADERS) ok = shaders.Get(name, {ADDITIONAL_LIGHTS_DEFINE}) != nullptr && ok;
  return ok;
}

// Only records the size. The targets are remade by the next Render(), so until then
// ReadFramePixels() still gives the old size.
void RenderSystem::SetScreenSize(int width, int height) {
  screenWidth = width;
  screenHeight = height;
  Screen::SetSize(width, height);
}

RenderPass& RenderSystem::AddPass(std::unique_ptr<RenderPass> pass) {
  passes.push_back(std::move(pass));
  return *passes.back();
}

// Finds the pass by address and destroys it, so the reference that AddPass() returned is dead
// afterwards. An unknown pass changes nothing.
void RenderSystem::RemovePass(const RenderPass& pass) {
  passes.erase(std::remove_if(passes.begin(), passes.end(), [&](const auto& p) { return p.get() == &pass; }),
               passes.end());
}

void RenderSystem::EnsureFrameTarget() {
  if (frameTarget && frameTarget->Width() == screenWidth && frameTarget->Height() == screenHeight) return;
  // The old storage goes first, so the new one can take its place instead of piling up beside it.
  frameTarget.reset();
  frameTarget = std::make_unique<RenderTarget>(screenWidth, screenHeight, RenderTargetKind::ColorAndDepth);
  if (!frameTarget->IsComplete()) Log::Error("The frame target could not be made; nothing will be drawn");
}

// Brings GL and the remembered bindings back to a known start for opaque drawing. Forgetting
// boundShader and boundMaterial makes BindMaterial() send everything again, which is needed after
// code that called Use() or changed blend, depth or cull state itself.
void RenderSystem::ResetState() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Front faces wind clockwise as seen from the front (the left-handed convention of our axes).
  glFrontFace(GL_CW);
  mirroredWinding = false;
  glDisable(GL_BLEND);
  glDisable(GL_POLYGON_OFFSET_FILL);
  boundMaterial = nullptr;
  boundShader = nullptr;
}

// Runs one whole frame. The order matters: quality and bounds feed the shadow map, the map has to
// be ready before a camera samples it, and multisampled drawing is resolved before the frame-wide
// passes work on the result.
void RenderSystem::Render() {
  stats = RenderStats();
  ++frameNumber;
  if (screenWidth <= 0 || screenHeight <= 0) {
    DebugDraw::Clear();
    return;  // minimised: nothing to draw into
  }
  EnsureFrameTarget();
  // The lookup is keyed by material address and lasts one frame, so a changed shader name is
  // picked up next time and a destroyed material's address is not carried over.
  frameShaders.clear();
  ReadQuality();
  if (gpuTimer) gpuTimer->Begin();

  std::vector<Camera*> cameras;
  // A disabled camera still draws when a render was requested, provided it is attached. The
  // request is cleared once the camera has been handled.
  for (Camera* camera : Camera::AllCameras())
    if (camera->IsActiveAndEnabled() || (camera->RenderRequested() && camera->IsAttached())) cameras.push_back(camera);
  // Lower depth draws first and so ends up underneath. The sort is stable: depths 0, -1, 0 draw as
  // the second camera, the first, then the third.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  featurePasses.Prune();
  perCameraPasses = PassesReadTarget(cameras);
  screenTarget = frameTarget.get();
  // The screen's samples are resolved once, after the last camera, so a frame whose passes read
  // the target earlier draws without multisampling.
  if (quality.samples > 1 && !perCameraPasses) {
    if (!multisampleTarget || multisampleTarget->Width() != screenWidth ||
        multisampleTarget->Height() != screenHeight || multisampleRequested != quality.samples) {
      multisampleTarget.reset();
      multisampleTarget =
          std::make_unique<RenderTarget>(screenWidth, screenHeight, RenderTargetKind::Multisample, quality.samples);
      multisampleRequested = quality.samples;
      if (!multisampleTarget->IsComplete()) Log::Warning("Anti-aliasing is unavailable; drawing without it");
    }
    if (multisampleTarget->IsComplete()) screenTarget = multisampleTarget.get();
  }
  stats.screenSamples = screenTarget->Kind() == RenderTargetKind::Multisample ? screenTarget->Samples() : 1;

  // The frame starts black: a scene without a camera shows nothing rather than last frame's leftovers.
  screenTarget->Bind();
  // glClear obeys the depth mask, and earlier drawing may have left it off; the old depth values
  // would then survive the clear.
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  ComputeWorldBounds();
  const Light* light = Light::MainDirectional();
  if (light) {
    lightDirection = light->Direction();
    lightColor = Rgb(light->color) * light->intensity;
  } else {
    // The direction stays a unit vector even without a light. The black colour also tells
    // DrawSky() to leave out the disc.
    lightDirection = Vector3(0.0f, -1.0f, 0.0f);
    lightColor = Vector3(0.0f);
  }
  additionalLights.BeginFrame(light, quality.maxAdditionalLights);
  lastLightShader = nullptr;
  stats.additionalLights = additionalLights.Count();
  stats.maxLightsPerObject = additionalLights.PerObject();
  shadowsOn = false;
  Camera* shadowCamera = Camera::Main();
  // There is one shadow map per frame, fitted to the main camera or else the first in depth order.
  // The other cameras sample the same map.
  if (!shadowCamera && !cameras.empty()) shadowCamera = cameras.front();
  if (light && light->shadows != LightShadows::None && quality.mainLightShadows && shadowCamera &&
      quality.shadowDistance > 0.0f)
    DrawShadowMap(*shadowCamera, *light);

  CameraFrame last{};
  bool anyCamera = false;
  for (Camera* camera : cameras) {
    RenderCamera(*camera);
    camera->renderRequested = false;
    if (!camera->targetTexture) {
      anyCamera = true;
      last.camera = camera;
    }
  }

  if (screenTarget != frameTarget.get()) screenTarget->ResolveInto(*frameTarget);

  // Frame-wide passes see the main camera if it drew to the screen, else the last one that did.
  if (Camera* main = Camera::Main(); main && !main->targetTexture) last.camera = main;
  frameTarget->Bind();
  // The matrices are worked out again for the full frame size, since the data made in
  // RenderCamera() is gone. Without a screen camera the passes still run, but with a null camera.
  if (anyCamera && last.camera) {
    last.target = frameTarget.get();
    last.view = last.camera->ViewMatrix();
    last.projection = last.camera->ProjectionMatrix(frameTarget->Width() / static_cast<float>(frameTarget->Height()));
    last.viewProjection = last.projection * last.view;
    last.position = last.camera->GetTransform().Position();
  } else {
    last.camera = nullptr;
    last.target = frameTarget.get();
  }
  RunPasses(RenderPassEvent::AfterCameras, last);
  DrawScreenFade();

  if (presentToScreen) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameTarget->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frameTarget->Width(), frameTarget->Height(), 0, 0, screenWidth, screenHeight,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  DebugDraw::Clear();
  stats.lightSets = additionalLights.SetCount();
  if (gpuTimer) {
    gpuTimer->End();
    stats.gpuMilliseconds = gpuTimer->LastMilliseconds();
  }
  // Comes after all drawing, because draw items hold bare pointers to the GPU meshes this may
  // free.
  if (frameNumber % EVICT_INTERVAL == 0) {
    EvictUnusedMeshes();
    textureTargets.Evict();
  }
}

RenderTarget* RenderSystem::TextureTarget(const RenderTexture& texture) { return textureTargets.Resolved(texture); }

// Combines the scene's wishes with the current quality level. Without a pipeline asset the scene's
// shadow values and antialiasingSamples stand. With one, the level decides, except that the
// smaller shadow distance wins: a scene asking for 40 under a level of 50 gets 40, one asking for
// 80 gets 50.
void RenderSystem::ReadQuality() {
  const ShadowSettings& shadows = RenderSettings::Active().shadows;
  quality = FrameQuality();
  quality.shadowResolution = shadows.resolution;
  quality.shadowDistance = shadows.distance;
  quality.samples = antialiasingSamples;
  const RenderPipelineAsset* pipeline = QualitySettings::CurrentPipeline();
  if (!pipeline) return;
  quality.mainLightShadows = pipeline->mainLightShadows;
  quality.shadowResolution = pipeline->shadowResolution;
  // The scene says how far its shadows need to reach; the level caps it.
  quality.shadowDistance = std::min(shadows.distance, pipeline->shadowDistance);
  quality.softShadows = pipeline->softShadows;
  quality.samples = std::max(1, pipeline->msaaSampleCount);
  quality.maxAdditionalLights = pipeline->maxAdditionalLights;
}

// Draws one camera in a fixed order: pass setup, clear, opaque items, transparent items, lines,
// trails, with pass events in between. FXAA and the resolve come last, so they see the finished
// picture. An incomplete target skips the camera.
void RenderSystem::RenderCamera(Camera& camera) {
  RenderTarget* target = screenTarget;
  RenderTarget* resolved = nullptr;
  if (const RenderTexture* texture = camera.targetTexture.Get()) {
    const RenderTextureTargets::Targets targets = textureTargets.For(*texture, !perCameraPasses);
    target = targets.draw;
    // Set only when drawing and reading use different targets. A camera that draws to the screen
    // is resolved by Render() instead, after the last camera.
    if (targets.resolved != targets.draw) resolved = targets.resolved;
  }
  if (!target || !target->IsComplete()) return;
  ++stats.camerasDrawn;
  CameraFrame frame{};
  frame.camera = &camera;
  frame.target = target;
  frame.view = camera.ViewMatrix();
  frame.projection =
      camera.ProjectionMatrix(static_cast<float>(target->Width()) / static_cast<float>(target->Height()));
  frame.viewProjection = frame.projection * frame.view;
  frame.position = camera.GetTransform().Position();
  currentFrame = &frame;
  // A new stamp makes the camera uniforms in each shader out of date, so SetCameraUniforms() sends
  // them again on the shader's first use for this camera.
  ++passStamp;
  // The camera's features hand their passes this frame before anything is drawn.
  featurePasses.Collect(camera, *this, cameraFeatures);
  if (!cameraFeatures.empty()) {
    const RenderContext context = ContextFor(frame);
    for (const RenderFeaturePasses::Active& active : cameraFeatures) {
      active.feature->SetupRenderPasses(*active.pass, context);
      active.pass->OnCameraSetup(context);
    }
  }

  // Pass setup may have bound targets of its own, so the camera's target is bound after it. The
  // reset precedes the clear because clearing depth needs the depth mask on.
  target->Bind();
  ResetState();
  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor:
      // The screen's picture stays opaque; a texture's may be see-through where nothing was drawn.
      glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                   camera.targetTexture ? camera.backgroundColor.a : 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Sky:
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawSky(frame);
      break;
    case CameraClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }

  Collect(frame);
  ResetState();
  DrawItems(opaque, true, false);
  RunPasses(RenderPassEvent::BeforeTransparent, frame);
  target->Bind();
  ResetState();
  DrawItems(transparent, false, false);
  DrawLines(frame);
  DrawTrails(frame);
  RunPasses(RenderPassEvent::AfterTransparent, frame);
  if (camera.UsesFxaa()) ApplyFxaa(*target);
  if (resolved) target->ResolveInto(*resolved);
  // The frame lives on this call's stack, so the pointer must not outlast it; SetCameraUniforms()
  // takes null as no camera.
  currentFrame = nullptr;
  cameraFeatures.clear();
}

// Looks up a material's shaders at most once per frame. The variant with additional lights is
// sought when an object first needs it, and lightsLooked records the attempt, so a variant that is
// not available is not asked for again with each object.
Shader* RenderSystem::ShaderFor(const Material& material, bool additionalLights) {
  auto [found, added] = frameShaders.try_emplace(&material);
  MaterialShaders& entry = found->second;
  if (added) entry.plain = shaders.Get(material.shaderName);
  if (!additionalLights || !entry.plain) return entry.plain;
  if (!entry.lightsLooked) {
    entry.lightsLooked = true;
    Shader* variant = shaders.Get(material.shaderName, {ADDITIONAL_LIGHTS_DEFINE});
    // A shader that takes no additional lights has no such uniforms in its variant either: the plain one serves.
    entry.lit = variant && variant->Location(BuiltinUniform::AdditionalLightCount) >= 0 ? variant : entry.plain;
  }
  return entry.lit;
}

// Gives the GPU copy of a mesh, built on first use or when the version has changed. The pointer
// holds until the mesh is uploaded anew or evicted. The cache's own reference can expire, so it
// keeps no mesh alive.
const GpuMesh* RenderSystem::Upload(const std::shared_ptr<Mesh>& mesh) {
  MeshEntry& entry = meshes[mesh->Id()];
  if (!entry.gpu || entry.version != mesh->Version()) {
    entry.mesh = mesh;
    entry.version = mesh->Version();
    ++stats.meshUploads;
    entry.gpu = std::make_unique<GpuMesh>(MeshArrays{mesh->Positions(), mesh->Normals(), mesh->Colors(), mesh->Uvs(),
                                                     mesh->Indices(), mesh->SubMeshes()});
  }
  return entry.gpu.get();
}

// Fills worldBounds with one box per renderer, at its index in AllRenderers(). Collect() and
// CollectCasters() rely on that pairing, so the list must not change before they have run. An
// empty box marks a renderer that is off or has no resolved content; both skip it.
void RenderSystem::ComputeWorldBounds() {
  const std::vector<MeshRenderer*>& renderers = MeshRenderer::AllRenderers();
  worldBounds.resize(renderers.size());
  for (size_t i = 0; i < renderers.size(); ++i) {
    MeshRenderer* renderer = renderers[i];
    if (!renderer->IsActiveAndEnabled() || !renderer->ResolveContent()) {
      worldBounds[i] = BoundingBox();
      continue;
    }
    worldBounds[i] = renderer->mesh->Bounds().Transformed(renderer->GetTransform().LocalToWorldMatrix());
  }
}

// Asks for attached rather than enabled renderers, so meshes of objects that are switched off now
// are on the GPU before they first appear.
void RenderSystem::UploadMeshes() {
  for (MeshRenderer* renderer : MeshRenderer::AllRenderers())
    if (renderer->IsAttached() && renderer->ResolveContent()) Upload(renderer->mesh);
}

void RenderSystem::EvictUnusedMeshes() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.mesh.expired()) it = meshes.erase(it);
    else ++it;
  }
}

// Fills the opaque and transparent lists for one camera from the renderers that pass the bounds,
// layer and frustum tests. Items point at materials, meshes and matrices instead of copying them,
// so those have to stay in place until the lists are drawn.
void RenderSystem::Collect(const CameraFrame& frame) {
  opaque.clear();
  transparent.clear();
  const Frustum frustum(frame.viewProjection);
  const bool anyLights = additionalLights.Any();
  const std::vector<MeshRenderer*>& renderers = MeshRenderer::AllRenderers();
  for (size_t i = 0; i < renderers.size(); ++i) {
    const BoundingBox& bounds = worldBounds[i];
    if (bounds.IsEmpty()) continue;
    MeshRenderer* renderer = renderers[i];
    const SceneObject& object = renderer->GetSceneObject();
    if (!frame.camera->DrawsLayer(object.Layer())) continue;
    ++stats.renderersConsidered;
    const Matrix4& model = object.GetTransform().LocalToWorldMatrix();
    if (!frustum.Intersects(bounds)) {
      ++stats.renderersCulled;
      continue;
    }
    const GpuMesh* gpu = nullptr;
    const uint32_t lightSet = anyLights ? additionalLights.SetFor(bounds) : 0;
    const float distance = glm::length(bounds.Center() - frame.position);
    const bool mirrored = Mirrored(model);
    // One material for every sub-mesh: the whole mesh in one draw.
    const bool oneMaterial = renderer->MaterialCount() <= 1;
    const int end = oneMaterial ? 0 : renderer->mesh->SubMeshCount();
    // Sub-mesh -1 means the whole mesh: with one material the loop runs once, for -1. A mesh with
    // several materials and three sub-meshes runs 0, 1 and 2.
    for (int subMesh = oneMaterial ? -1 : 0; subMesh < end; ++subMesh) {
      const Material& material = MaterialFor(*renderer, subMesh);
      Shader* shader = ShaderFor(material, lightSet != 0);
      if (!shader) continue;
      if (!gpu) gpu = Upload(renderer->mesh);
      const DrawItem item{&material, shader, gpu, &model, DrawItem::Key(subMesh, mirrored, lightSet), distance};
      (material.transparent ? transparent : opaque).push_back(item);
    }
    if (gpu) ++stats.renderersVisible;
  }
  // Within a queue, items are grouped by shader, material, mesh and batch key, so state changes
  // are few and items that can share an instanced draw lie side by side, as DrawItems() needs.
  // Comparing addresses only groups; the order between groups means nothing.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    const int qa = a.material->RenderQueue(), qb = b.material->RenderQueue();
    if (qa != qb) return qa < qb;
    if (a.shader != b.shader) return a.shader < b.shader;
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.batchKey != b.batchKey) return a.batchKey < b.batchKey;
    return a.distance < b.distance;  // front to back inside a batch: less overdraw
  });
  // Far items come first within a queue, since blending needs what lies behind to be there
  // already. Distance is to the centre of the bounds.
  std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    const int qa = a.material->RenderQueue(), qb = b.material->RenderQueue();
    if (qa != qb) return qa < qb;
    return a.distance > b.distance;
  });
}

// Fits an orthographic light view around the near part of the camera's view, draws the casters'
// depth and leaves the values that SetCameraUniforms() sends. shadowsOn is set only at the end, so
// an early return leaves the frame without shadows.
void RenderSystem::DrawShadowMap(const Camera& camera, const Light& light) {
  const ShadowSettings& settings = RenderSettings::Active().shadows;
  const float shadowDistance = quality.shadowDistance;
  Shader* shader = shaders.Get("shadow");
  if (!shader) return;
  const int resolution = std::clamp(quality.shadowResolution, 64, RenderPipelineAsset::MAX_SHADOW_RESOLUTION);
  if (shadowTarget->Width() != resolution) {
    shadowTarget = std::make_unique<RenderTarget>(resolution, resolution, RenderTargetKind::ShadowDepth);
    if (!shadowTarget->IsComplete()) Log::Error("The shadow map could not be made; shadows are off");
  }
  if (!shadowTarget->IsComplete()) return;

  // The part of the camera's view within the shadow distance, wrapped in a sphere: its size does not change
  // as the camera turns, so shadow edges do not swim.
  const float aspect = camera.Aspect();
  const float farPlane = std::min(shadowDistance, camera.farClipPlane);
  const Matrix4 sliceProjection =
      glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, std::max(camera.nearClipPlane, 0.01f), farPlane);
  const Matrix4 inverse = glm::inverse(sliceProjection * camera.ViewMatrix());
  Vector3 corners[8];
  Vector3 centre(0.0f);
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the signs of x, y and z, so the loop meets all eight corners:
    // 5 gives (1, -1, 1).
    const Vector4 ndc((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
    const Vector4 world = inverse * ndc;
    corners[i] = Vector3(world) / world.w;
    centre += corners[i] / 8.0f;
  }
  float radius = 0.0f;
  for (const Vector3& corner : corners) radius = std::max(radius, glm::length(corner - centre));
  // Rounding up absorbs small rounding differences between frames: 27.31 and 27.32 both become 28,
  // so the texel size below stays the same.
  radius = std::ceil(radius);

  // A light view fixed in the world (only the light's direction sets it), so snapping the box to whole texels
  // in it keeps shadow edges still while the camera moves.
  const Vector3 direction = light.Direction();
  // lookAt needs an up vector that is not parallel to the view direction, so a light shining
  // almost straight up or down uses z.
  const Vector3 up = std::fabs(direction.y) > 0.99f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 1.0f, 0.0f);
  const Matrix4 lightView = glm::lookAt(Vector3(0.0f), direction, up);
  // World size of one texel: a radius of 30 at 2048 texels gives 60 / 2048, about 0.0293. A centre
  // at x = 1 then lies 34.13 texels along and snaps to 34, about 0.996.
  const float texelWorld = 2.0f * radius / static_cast<float>(resolution);
  const Vector3 centreInLight(lightView * Vector4(centre, 1.0f));
  const Vector2 snapped = glm::floor(Vector2(centreInLight) / texelWorld) * texelWorld;
  // The view looks down −z: the box reaches from the light side of the sphere (plus casters further out) to
  // its far side.
  const float centreDepth = -centreInLight.z;
  // With the centre 20 deep and a radius of 30, depth runs from 20 - 30 - 150 = -160 to 50. A
  // negative near value is fine in an orthographic projection.
  const Matrix4 lightProjection =
      glm::ortho(snapped.x - radius, snapped.x + radius, snapped.y - radius, snapped.y + radius,
                 centreDepth - radius - SHADOW_CASTER_REACH, centreDepth + radius);
  shadowViewProjection = lightProjection * lightView;

  CollectCasters(Frustum(shadowViewProjection), *shader);
  stats.shadowCasters = static_cast<int>(casters.size());

  shadowTarget->Bind();
  ResetState();
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);  // thin props (wings, fences) cast from both sides
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(settings.slopeBias, settings.depthBias);
  shader->Use();
  Shader::SetMatrix4(shader->Location(BuiltinUniform::ViewProjection), shadowViewProjection);
  const int before = stats.drawCalls;
  DrawItems(casters, true, true);
  stats.shadowDrawCalls = stats.drawCalls - before;
  glDisable(GL_POLYGON_OFFSET_FILL);

  const Matrix4 toTexture = glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
  shadowMatrix = toTexture * shadowViewProjection;
  shadowTexelUv = 1.0f / static_cast<float>(resolution);
  shadowNormalOffset = texelWorld * settings.normalOffset;
  shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
  shadowSoft = light.shadows == LightShadows::Soft && quality.softShadows;
  stats.shadowMapResolution = resolution;
  shadowsOn = true;
}

// Gathers the sub-meshes that throw shadows. It tests the light's frustum rather than the
// camera's, so objects outside the picture still cast into it. Camera layers play no part.
void RenderSystem::CollectCasters(const Frustum& frustum, Shader& shader) {
  casters.clear();
  const std::vector<MeshRenderer*>& renderers = MeshRenderer::AllRenderers();
  for (size_t i = 0; i < renderers.size(); ++i) {
    MeshRenderer* renderer = renderers[i];
    if (!renderer->castShadows || worldBounds[i].IsEmpty()) continue;
    // Transparent sub-meshes cast nothing; a mesh whose every sub-mesh casts goes as one draw.
    const Material& first = MaterialFor(*renderer, 0);
    const int subMeshes = renderer->MaterialCount() <= 1 ? 1 : renderer->mesh->SubMeshCount();
    // The negation counts as 1 or 0, so the sum is the number of casting sub-meshes: 3 of 3 give
    // one item for the whole mesh, 2 of 3 give two items, 0 gives none.
    int opaqueCount = !first.transparent;
    for (int subMesh = 1; subMesh < subMeshes; ++subMesh) opaqueCount += !MaterialFor(*renderer, subMesh).transparent;
    if (opaqueCount == 0 || !frustum.Intersects(worldBounds[i])) continue;
    const Matrix4& model = renderer->GetTransform().LocalToWorldMatrix();
    const GpuMesh* gpu = Upload(renderer->mesh);
    const bool mirrored = Mirrored(model);
    if (opaqueCount == subMeshes) {
      // The material only fills its slot, as the shadow pass binds none. Light set 0 lets casters
      // share a draw whatever lights touch them.
      casters.push_back({&first, &shader, gpu, &model, DrawItem::Key(-1, mirrored, 0), 0.0f});
      continue;
    }
    for (int subMesh = 0; subMesh < subMeshes; ++subMesh)
      if (!MaterialFor(*renderer, subMesh).transparent)
        casters.push_back({&first, &shader, gpu, &model, DrawItem::Key(subMesh, mirrored, 0), 0.0f});
  }
  std::sort(casters.begin(), casters.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.batchKey < b.batchKey;
  });
}

const Material& RenderSystem::MaterialFor(const MeshRenderer& renderer, int subMesh) const {
  const Material* material = renderer.MaterialFor(subMesh);
  return material ? *material : *defaultMaterial;
}

// Sends a set of lights only if the program does not hold it already. Uniforms stay with their GL
// program, so programLights remembers for each shader the frame and set it was last given. The
// first test is a quick way out for consecutive draws alike in both.
void RenderSystem::ApplyLights(const Shader& shader, uint32_t lightSet) {
  if (&shader == lastLightShader && lightSet == lastLightSet) return;
  lastLightShader = &shader;
  lastLightSet = lightSet;
  ProgramLights& given = programLights[&shader];
  if (given.frame == frameNumber && given.set == lightSet) return;
  const int count = additionalLights.SetSize(lightSet);
  // A program that holds no lights need not be told so again. If it still holds some, the empty
  // set has to be sent, else the old lights would stay in its uniforms.
  if (count == 0 && given.count == 0) return;
  additionalLights.Apply(shader, lightSet);
  given = {frameNumber, lightSet, count};
}

// Sends what all objects of a camera have in common: view, main light, ambient, fog and shadow
// values. The stamp limits this to once per shader and camera. The shader has to be in use,
// because plain uniform calls act on the current program.
void RenderSystem::SetCameraUniforms(Shader& shader) {
  if (!currentFrame) return;  // a pass between cameras: no camera to describe
  auto& stamp = shaderStamps[&shader];
  if (stamp == passStamp) return;
  stamp = passStamp;
  const RenderSettings& settings = RenderSettings::Active();
  const CameraFrame& frame = *currentFrame;
  Shader::SetMatrix4(shader.Location(BuiltinUniform::ViewProjection), frame.viewProjection);
  Shader::SetVector3(shader.Location(BuiltinUniform::CameraPosition), frame.position);
  Shader::SetVector3(shader.Location(BuiltinUniform::LightDirection), lightDirection);
  Shader::SetVector3(shader.Location(BuiltinUniform::LightColor), lightColor);
  Shader::SetVector3(shader.Location(BuiltinUniform::AmbientSky), Rgb(settings.ambientSkyColor));
  Shader::SetVector3(shader.Location(BuiltinUniform::AmbientGround), Rgb(settings.ambientGroundColor));
  Shader::SetVector3(shader.Location(BuiltinUniform::FogColor), Rgb(settings.fog.color));
  Shader::SetFloat(shader.Location(BuiltinUniform::Time), Time::GameTime());
  Shader::SetMatrix4(shader.Location(BuiltinUniform::ShadowMatrix), shadowMatrix);
  Shader::SetVector4(shader.Location(BuiltinUniform::ShadowParams),
                     Vector4(shadowStrength, shadowTexelUv, shadowsOn ? 1.0f : 0.0f, shadowNormalOffset));
  const float distance = quality.shadowDistance;
  Shader::SetVector2(shader.Location(BuiltinUniform::ShadowFade), Vector2(distance * 0.8f, distance));
  Shader::SetFloat(shader.Location(BuiltinUniform::ShadowSoft), shadowSoft ? 1.0f : 0.0f);
  // Fog per material is folded in at bind time; this is the scene's.
  Shader::SetVector4(shader.Location(BuiltinUniform::FogParams),
                     Vector4(settings.fog.density, settings.fog.startDistance, settings.fog.maxOpacity,
                             settings.fog.enabled ? 1.0f : 0.0f));
}

// Makes a shader and a material current, skipping what already is. A change of shader clears
// boundMaterial, since uniforms belong to the program and the same material has to be sent to the
// new one.
void RenderSystem::BindMaterial(const Material& material, Shader& shader) {
  if (&shader != boundShader) {
    shader.Use();
    boundShader = &shader;
    boundMaterial = nullptr;
    SetCameraUniforms(shader);
  }
  if (&material == boundMaterial) return;
  boundMaterial = &material;
  Shader::SetVector4(shader.Location(BuiltinUniform::Color), material.color);
  Shader::SetVector3(shader.Location(BuiltinUniform::Emission), Rgb(material.emission));
  Shader::SetFloat(shader.Location(BuiltinUniform::UseVertexColor), material.useVertexColor ? 1.0f : 0.0f);
  Shader::SetFloat(shader.Location(BuiltinUniform::FlatShading), material.flatShading ? 1.0f : 0.0f);
  const FogSettings& fog = RenderSettings::Active().fog;
  Shader::SetVector4(shader.Location(BuiltinUniform::FogParams), Vector4(fog.density, fog.startDistance, fog.maxOpacity,
                                                                         fog.enabled && material.fog ? 1.0f : 0.0f));
  (material.texture ? material.texture.get() : whiteTexture.get())->Bind(0);
  // The type a property holds picks the uniform setter. A name the shader does not have gives a
  // negative location and is passed over, so a material may carry properties its shader lacks.
  for (const auto& [name, value] : material.Properties()) {
    const int location = shader.Location(name);
    if (location < 0) continue;
    if (const auto* f = std::get_if<float>(&value)) Shader::SetFloat(location, *f);
    else if (const auto* i = std::get_if<int>(&value)) Shader::SetInt(location, *i);
    else if (const auto* v2 = std::get_if<Vector2>(&value)) Shader::SetVector2(location, *v2);
    else if (const auto* v3 = std::get_if<Vector3>(&value)) Shader::SetVector3(location, *v3);
    else if (const auto* v4 = std::get_if<Vector4>(&value)) Shader::SetVector4(location, *v4);
    else if (const auto* m = std::get_if<Matrix4>(&value)) Shader::SetMatrix4(location, *m);
  }
  if (material.doubleSided) glDisable(GL_CULL_FACE);
  else glEnable(GL_CULL_FACE);
  SetBlending(material, false);
  glDepthMask(material.transparent ? GL_FALSE : GL_TRUE);
}

void RenderSystem::SetBlending(const Material& material, bool keepAlpha) {
  if (!material.transparent) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  // Covering: the usual blend, with alpha adding up as coverage does (a picture drawn into a clear texture
  // keeps its surface's opacity), or kept. Adding: light over what is there, which covers nothing.
  const GLenum sourceAlpha = keepAlpha ? GL_ZERO : GL_ONE;
  const GLenum destinationAlpha = keepAlpha ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA;
  if (material.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, sourceAlpha, destinationAlpha);
}

// Copies the matrices of the whole list into one buffer, then draws the list in runs. With batch
// on, neighbours that share mesh, key and, outside the shadow pass, material become one instanced
// draw, so the list has to be sorted. With it off, each item is drawn alone in list order.
void RenderSystem::DrawItems(const std::vector<DrawItem>& items, bool batch, bool shadowPass) {
  if (items.empty()) return;
  instanceData.resize(items.size() * 16);
  for (size_t i = 0; i < items.size(); ++i)
    std::memcpy(&instanceData[i * 16], glm::value_ptr(*items[i].model), sizeof(float) * 16);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
               GL_STREAM_DRAW);
  if (shadowPass) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);  // the map being drawn must not also be bound for sampling
  } else {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTarget->DepthTexture());
  }

  size_t start = 0;
  while (start < items.size()) {
    size_t end = start + 1;
    if (batch) {
      while (end < items.size() && items[end].mesh == items[start].mesh &&
             items[end].batchKey == items[start].batchKey &&
             (shadowPass || items[end].material == items[start].material))
        ++end;
    }
    const DrawItem& first = items[start];
    if (!shadowPass) {
      BindMaterial(*first.material, *first.shader);
      ApplyLights(*first.shader, first.LightSet());
    }
    // Mirroring turns clockwise triangles anticlockwise on screen, so the front-face rule flips
    // with it. The flag is part of the batch key, so a run does not mix both kinds.
    if (first.Mirrored() != mirroredWinding) {
      mirroredWinding = first.Mirrored();
      glFrontFace(mirroredWinding ? GL_CCW : GL_CW);
    }
    const int count = static_cast<int>(end - start);
    // The byte offset makes the run's first instance read matrix number start: after a run of
    // three items, the next one begins at matrix 3.
    first.mesh->BindWithInstances(instanceBuffer, start * GpuMesh::INSTANCE_BYTES);
    first.mesh->DrawInstanced(count, first.SubMesh());
    ++stats.drawCalls;
    if (count > 1) ++stats.instancedDrawCalls;
    stats.instancesDrawn += count;
    stats.triangles += count * first.mesh->IndexCount(first.SubMesh()) / 3;
    start = end;
  }
  if (mirroredWinding) {
    mirroredWinding = false;
    glFrontFace(GL_CW);
  }
  glBindVertexArray(0);
}

void RenderSystem::DrawSky(const CameraFrame& frame) {
  Shader* shader = shaders.Get("sky");
  if (!shader) return;
  const SkySettings& sky = RenderSettings::Active().sky;
  shader->Use();
  boundShader = shader;
  Shader::SetMatrix4(shader->Location(BuiltinUniform::InverseViewProjection), glm::inverse(frame.viewProjection));
  Shader::SetVector3(shader->Location(BuiltinUniform::CameraPosition), frame.position);
  Shader::SetVector3(shader->Location(BuiltinUniform::LightDirection), lightDirection);
  Shader::SetVector3(shader->Location(BuiltinUniform::SkyZenith), Rgb(sky.zenithColor));
  Shader::SetVector3(shader->Location(BuiltinUniform::SkyHorizon), Rgb(sky.horizonColor));
  Shader::SetVector3(shader->Location(BuiltinUniform::SkyGround), Rgb(sky.groundColor));
  Shader::SetVector3(shader->Location(BuiltinUniform::SkyDiscColor), Rgb(sky.discColor));
  const bool disc = sky.discSize > 0.0f && glm::length(lightColor) > 0.0f;
  // Cosine of half the diameter: 4 degrees give the cosine of 2 degrees, about 0.9994. A hidden
  // disc gets 2, which no cosine reaches, so a comparison with it cannot succeed.
  const float discCos = disc ? std::cos(glm::radians(sky.discSize * 0.5f)) : 2.0f;
  Shader::SetVector4(shader->Location(BuiltinUniform::SkyParams),
                     Vector4(discCos, sky.discGlow, sky.starDensity, sky.starBrightness));
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  DrawFullscreenTriangle();
  ++stats.drawCalls;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

// Gathers line renderers and, for cameras that draw to the screen, debug lines into one list of
// separate segments, drawn in a single call.
void RenderSystem::DrawLines(const CameraFrame& frame) {
  lineData.clear();
  auto push = [this](const Vector3& p, const Color& c) {
    lineData.insert(lineData.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
  };
  for (LineRenderer* line : LineRenderer::AllLineRenderers()) {
    if (!line->IsActiveAndEnabled() || line->positions.size() < 2) continue;
    if (!frame.camera->DrawsLayer(line->GetSceneObject().Layer())) continue;
    const Matrix4& model = line->GetTransform().LocalToWorldMatrix();
    const size_t count = line->positions.size();
    // An open line of 4 points has 3 segments. A loop has 4, the last running from point 3 back to
    // point 0 through the modulo above.
    const size_t segments = line->loop ? count : count - 1;
    auto point = [&](size_t i) {
      const Vector3& p = line->positions[i % count];
      return line->useWorldSpace ? p : Vector3(model * Vector4(p, 1.0f));
    };
    auto colour = [&](size_t i) {
      // Dividing by the number of segments gives the last end t = 1, so it gets endColor exactly.
      // In a loop the first point therefore appears with both colours.
      const float t = static_cast<float>(i) / static_cast<float>(segments);
      return glm::mix(line->startColor, line->endColor, t);
    };
    for (size_t i = 0; i < segments; ++i) {
      push(point(i), colour(i));
      push(point(i + 1), colour(i + 1));
    }
  }
  const bool debugLines = debugView && !frame.camera->targetTexture;
  if (debugLines)
    for (const DebugVertex& v : DebugDraw::Vertices()) push(v.position, v.color);
  if (lineData.empty()) return;

  Shader* shader = shaders.Get("line");
  if (!shader) return;
  shader->Use();
  boundShader = shader;
  boundMaterial = nullptr;
  Shader::SetMatrix4(shader->Location(BuiltinUniform::ViewProjection), frame.viewProjection);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(lineVertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineData.size() * sizeof(float)), lineData.data(),
               GL_STREAM_DRAW);
  const auto vertices = static_cast<GLsizei>(lineData.size() / LINE_FLOATS);
  glDrawArrays(GL_LINES, 0, vertices);
  glBindVertexArray(0);
  ++stats.drawCalls;
  stats.lineVertices += vertices;
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void RenderSystem::DrawScreenFade() {
  const Color& color = ScreenFade::GetColor();
  if (color.a <= 0.0f) return;
  Shader* shader = shaders.Get("overlay");
  if (!shader) return;
  frameTarget->Bind();
  shader->Use();
  boundShader = shader;
  boundMaterial = nullptr;
  Shader::SetVector4(shader->Location(BuiltinUniform::ScreenRect), Vector4(-1.0f, -1.0f, 1.0f, 1.0f));
  Shader::SetVector4(shader->Location(BuiltinUniform::Color), color);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(emptyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
  ++stats.drawCalls;
  ResetState();
}

// Smooths a finished picture in place. A shader must not sample the target it draws to, so the
// picture is first copied into postTarget.
void RenderSystem::ApplyFxaa(RenderTarget& target) {
  Shader* shader = shaders.Get("fxaa");
  if (!shader) return;
  const int width = target.Width(), height = target.Height();
  if (!postTarget || postTarget->Width() != width || postTarget->Height() != height) {
    postTarget.reset();
    postTarget = std::make_unique<RenderTarget>(width, height, RenderTargetKind::ColorAndDepth);
    if (!postTarget->IsComplete()) Log::Error("The post-processing target could not be made; FXAA is off");
  }
  if (!postTarget->IsComplete()) return;
  // The picture so far (resolved, when multisampled) is the input; the smoothed one is drawn back over it.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, postTarget->Framebuffer());
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  target.Bind();
  shader->Use();
  boundShader = shader;
  boundMaterial = nullptr;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, postTarget->ColorTexture());
  Shader::SetVector2(shader->Location("uTexelSize"),
                     Vector2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)));
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  DrawFullscreenTriangle();
  ++stats.drawCalls;
  ++stats.postProcessPasses;
  glBindTexture(GL_TEXTURE_2D, 0);
  ResetState();
}

// Draws three vertices without a buffer, so the shader in use has to make the corners itself. The
// vertex array is bound because core-profile GL needs one.
void RenderSystem::DrawFullscreenTriangle() const {
  glBindVertexArray(emptyVertexArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

// Draws straight into the window's framebuffer instead of frameTarget, so it works before the
// first Render(). It does not swap the buffers.
void RenderSystem::DrawLoadingScreen(float progress) {
  if (screenWidth <= 0 || screenHeight <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  const Color background = RenderSettings::Active().sky.zenithColor;
  glClearColor(background.r, background.g, background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Shader* shader = shaders.Get("overlay");
  if (!shader) return;
  shader->Use();
  boundShader = shader;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVertexArray);
  // A bar across the middle 60 % of the width, a few pixels high whatever the screen.
  const float halfHeight = std::max(6.0f, static_cast<float>(screenHeight) * 0.012f) / static_cast<float>(screenHeight);
  // Clip coordinates span 2 over the screen, so the pixel count chosen above is the bar's full
  // height: about 13 at 1080 pixels, and the minimum of 6 below 500.
  const float left = -0.6f, right = 0.6f, y = -0.35f;
  // Progress is held to 0..1, so the fill never leaves the bar: 0.5 gives -0.6 + 1.2 * 0.5 = 0,
  // its middle.
  const float fill = left + (right - left) * std::clamp(progress, 0.0f, 1.0f);
  Shader::SetVector4(shader->Location(BuiltinUniform::ScreenRect),
                     Vector4(left, y - halfHeight, right, y + halfHeight));
  Shader::SetVector4(shader->Location(BuiltinUniform::Color), Color(0.12f, 0.15f, 0.28f, 1.0f));
  glDrawArrays(GL_TRIANGLES, 0, 6);
  Shader::SetVector4(shader->Location(BuiltinUniform::ScreenRect), Vector4(left, y - halfHeight, fill, y + halfHeight));
  Shader::SetVector4(shader->Location(BuiltinUniform::Color), Color(1.0f, 0.78f, 0.42f, 1.0f));
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
  ResetState();
}

// Before the first drawn frame there is no target, so the result is empty and both sizes are 0.
// Otherwise they are the target's sizes, which may differ from the screen's after a resize.
std::vector<uint8_t> RenderSystem::ReadFramePixels(int& width, int& height) const {
  if (!frameTarget) {
    width = height = 0;
    return {};
  }
  width = frameTarget->Width();
  height = frameTarget->Height();
  return frameTarget->ReadPixels();
}

}  // namespace engine
