#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/MathTypes.h"
#include "engine/render/AdditionalLights.h"
#include "engine/render/BoundingBox.h"
#include "engine/render/GpuFrameTimer.h"
#include "engine/render/RenderFeaturePasses.h"
#include "engine/render/RenderPass.h"
#include "engine/render/RenderTextureTargets.h"
#include "engine/render/ShaderLibrary.h"

namespace engine {

class Camera;
class Frustum;
class GpuMesh;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class RenderTarget;
class RenderTexture;
class Shader;
class Texture;
class TrailRenderer;

// What the last frame cost the renderer.
struct RenderStats {
  int camerasDrawn = 0;
  int renderersConsidered = 0;  // active, enabled, with a mesh, on a layer some camera draws
  int renderersVisible = 0;     // inside a camera's view
  int renderersCulled = 0;      // outside it
  int drawCalls = 0;            // scene draws, shadow draws and lines included
  int instancedDrawCalls = 0;   // draws that placed more than one copy
  int instancesDrawn = 0;
  int triangles = 0;
  int shadowCasters = 0;
  int shadowDrawCalls = 0;
  int lineVertices = 0;
  int meshUploads = 0;          // meshes sent to the GPU this frame (new, or changed since)
  int additionalLights = 0;     // lights besides the main one that could light objects this frame
  int maxLightsPerObject = 0;   // how many of them one object may take
  int lightSets = 0;            // distinct combinations of them drawn (the empty one included)
  int postProcessPasses = 0;    // full-picture passes of the cameras' post-processing (FXAA)
  int shadowMapResolution = 0;  // texels a side of the shadow map drawn; 0 when none was
  int screenSamples = 1;        // samples per pixel of the screen cameras' picture
  int featurePasses = 0;        // passes of cameras' renderer features run (each camera counts its own)
  int trailVertices = 0;        // vertices of trail ribbons drawn
  double gpuMilliseconds = -1;  // the GL's time for a recent frame, with GPU timing on; negative when unknown
};

// Draws every enabled camera each frame, in order of depth, into a frame target the size of the screen (or its
// target texture), and copies that to the screen; a camera asked to Render() draws once even when disabled.
// For each camera: clear (or sky), then opaque objects sorted by shader, material, mesh and sub-mesh with
// copies of one sub-mesh in one material drawn as a single instanced call; the main light's shadow map is
// drawn first, once per frame, around the main camera. Then transparent objects furthest first, line
// renderers, trails, debug lines when the debug view is on, the plugged-in passes and the camera's renderer
// features' passes at their events, the camera's post-processing (FXAA) after them, and after every camera the
// frame-wide passes (the interface) and the screen fade. Objects outside a camera's view volume are skipped
// before anything is sorted.
//
// Each object is lit by the main directional light and by up to AdditionalLights::MAX_PER_OBJECT other lights,
// chosen per object from its world bounds (the brightest that reach it). Instanced copies draw together only
// while they share their lights: a batch splits where the light set changes, so each copy is lit by what is
// near it rather than by a list chosen for the whole batch's bounds (which would light far copies with lamps
// that cannot reach them, and drop the lamps beside them). Scenes without additional lights never split.
//
// Only this system and the rest of engine/render call GL; the GL context must be current on this thread for
// its whole life.
class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(std::filesystem::path shaderDirectory);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Builds the built-in shaders now (a loading step); false when one is missing or broken, each logged.
  bool LoadBuiltinShaders();
  // The drawable size in pixels; follows window resizes. Also sets Screen.
  void SetScreenSize(int width, int height);
  // Tests draw into the frame target and read it, without touching the window's framebuffer.
  void SetPresentToScreen(bool present) { presentToScreen = present; }
  // Samples per pixel for cameras drawing to the screen (1: none) while no quality level is set (the level's
  // msaaSampleCount wins; see QualitySettings). Smooth edges cost fill rate on the GPU, not CPU time. Frames
  // with passes that run per camera draw without it (those passes read the camera's own colour and depth
  // mid-frame).
  void SetAntialiasingSamples(int samples) { antialiasingSamples = std::max(1, samples); }
  int AntialiasingSamples() const { return antialiasingSamples; }

  void Render() override;

  const RenderStats& Stats() const { return stats; }
  bool DebugViewEnabled() const { return debugView; }
  void SetDebugViewEnabled(bool enabled) { debugView = enabled; }

  // The last frame as shown: RGBA8, top row first; empty before the first frame.
  std::vector<uint8_t> ReadFramePixels(int& width, int& height) const;
  const RenderTarget* FrameTarget() const { return frameTarget.get(); }

  RenderPass& AddPass(std::unique_ptr<RenderPass> pass);
  void RemovePass(const RenderPass& pass);

  // Uploads the mesh of every renderer now (a loading step), so the first frames that see them do not.
  void UploadMeshes();

  // What a render texture holds (colour and depth, resolved), made when first asked for; null when the GL
  // cannot make it. Interface images sample its colour; tests read its pixels.
  RenderTarget* TextureTarget(const RenderTexture& texture);

  // Straight to the screen, outside the frame loop: a dark background with a bar filled to progress (0..1).
  void DrawLoadingScreen(float progress);

  ShaderLibrary& Shaders() { return shaders; }
  // For passes: a triangle over the whole target (vertices from gl_VertexID, as sky.vert makes them).
  void DrawFullscreenTriangle() const;

  // Pass helpers, for passes while they run in a camera's frame (the first three need one):
  // What the camera shows behind everything (its sky, or its background colour) into the bound target.
  void DrawCameraSky();
  // Every opaque object the camera sees this frame, all in material (its shader takes the instanced vertex
  // inputs, as unlit.vert does): masks of what covers what.
  void DrawCameraOpaque(const Material& material);
  // A triangle over destination through material, with source's colour as uTexture (unit 0) and its depth as
  // uDepthTexture (unit 2) where it has them, uTexelSize one over source's size; blended as the material is
  // (its alpha blends colour only: the picture's own alpha stays), without depth testing.
  void Blit(const RenderTarget* source, const RenderTarget& destination, const Material& material);
  // Binds target for drawing (its viewport over it) and clears its colour to color.
  void ClearTarget(const RenderTarget& target, const Color& color);
  // The main light this frame: the way it travels (straight down without one) and its colour × intensity.
  const Vector3& MainLightDirection() const { return lightDirection; }
  const Vector3& MainLightColor() const { return lightColor; }

  // Measures the GL's time per frame (Stats().gpuMilliseconds) with timer queries; off by default.
  void SetGpuTiming(bool on);

 private:
  struct DrawItem {
    const Material* material;
    Shader* shader;
    const GpuMesh* mesh;
    const Matrix4* model;
    // What else copies of one mesh in one material must share to be drawn together, in the order they are
    // sorted by: the sub-mesh (−1: the whole mesh, for shadow casters), whether the world matrix mirrors (a
    // negative determinant turns the triangles over: drawn with the other winding), the light set
    // (AdditionalLights'; 0 none).
    uint64_t batchKey;
    float distance;

    static uint64_t Key(int subMesh, bool mirrored, uint32_t lightSet) {
      return (static_cast<uint64_t>(subMesh + 1) << 33) | (static_cast<uint64_t>(mirrored) << 32) | lightSet;
    }
    int SubMesh() const { return static_cast<int>(batchKey >> 33) - 1; }
    bool Mirrored() const { return ((batchKey >> 32) & 1u) != 0; }
    uint32_t LightSet() const { return static_cast<uint32_t>(batchKey); }
  };
  struct MeshEntry {
    std::weak_ptr<Mesh> mesh;
    uint64_t version = 0;
    std::unique_ptr<GpuMesh> gpu;
  };
  struct CameraFrame {
    Camera* camera;
    RenderTarget* target;
    Matrix4 view;
    Matrix4 projection;
    Matrix4 viewProjection;
    Vector3 position;
  };

  // What the current quality level (or, without one, the render settings and this system) asks of the frame.
  struct FrameQuality {
    bool mainLightShadows = true;
    int shadowResolution = 2048;
    float shadowDistance = 40.0f;
    bool softShadows = true;
    int samples = 1;
    int maxAdditionalLights = AdditionalLights::MAX_PER_OBJECT;
  };

  void ReadQuality();
  void EnsureFrameTarget();
  void RenderCamera(Camera& camera);
  void Collect(const CameraFrame& frame);
  void DrawShadowMap(const Camera& camera, const Light& light);
  void DrawSky(const CameraFrame& frame);
  void DrawItems(const std::vector<DrawItem>& items, bool batch, bool shadowPass);
  void ApplyLights(const Shader& shader, uint32_t lightSet);
  const Material& MaterialFor(const MeshRenderer& renderer, int subMesh) const;
  void CollectCasters(const Frustum& frustum, Shader& shader);
  void DrawLines(const CameraFrame& frame);
  // Trail renderers and particle trails, one draw per material.
  void DrawTrails(const CameraFrame& frame);
  void DrawScreenFade();
  // Smooths the edges of what the camera drew into target so far.
  void ApplyFxaa(RenderTarget& target);
  void RunPasses(RenderPassEvent event, const CameraFrame& frame);
  RenderContext ContextFor(const CameraFrame& frame);
  // Whether a pass or a feature of the cameras reads a camera's colour or depth mid-frame.
  bool PassesReadTarget(const std::vector<Camera*>& cameras);
  // Blending as the material asks; keepAlpha leaves the target's alpha as it is.
  void SetBlending(const Material& material, bool keepAlpha);
  void SetCameraUniforms(Shader& shader);
  void BindMaterial(const Material& material, Shader& shader);
  void ResetState();
  const GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  // The material's program this frame: its plain one, or with additionalLights its variant that takes them.
  Shader* ShaderFor(const Material& material, bool additionalLights);
  void EvictUnusedMeshes();
  void ComputeWorldBounds();

  ShaderLibrary shaders;
  bool presentToScreen = true;
  bool debugView = false;
  int screenWidth = 0;
  int screenHeight = 0;
  RenderStats stats;
  uint64_t frameNumber = 0;

  std::unique_ptr<RenderTarget> frameTarget;
  std::unique_ptr<RenderTarget> multisampleTarget;
  RenderTarget* screenTarget = nullptr;  // where screen cameras draw this frame
  bool perCameraPasses = false;          // a pass reads each camera's colour: no multisampled targets
  int antialiasingSamples = 1;
  int multisampleRequested = 0;  // what multisampleTarget was made for (the GL may give fewer)
  FrameQuality quality;
  std::unique_ptr<RenderTarget> shadowTarget;
  std::unique_ptr<RenderTarget> postTarget;  // a copy of the picture post-processing reads
  std::unique_ptr<Texture> whiteTexture;
  std::shared_ptr<Material> defaultMaterial;
  unsigned instanceBuffer = 0;
  unsigned lineVertexArray = 0;
  unsigned lineBuffer = 0;
  unsigned emptyVertexArray = 0;
  unsigned trailVertexArray = 0;
  unsigned trailBuffer = 0;

  std::unordered_map<uint64_t, MeshEntry> meshes;
  RenderTextureTargets textureTargets;
  AdditionalLights additionalLights;
  struct MaterialShaders {
    Shader* plain = nullptr;
    Shader* lit = nullptr;  // the additional lights' variant (plain when the shader has none)
    bool lightsLooked = false;
  };
  std::unordered_map<const Material*, MaterialShaders> frameShaders;
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  std::vector<DrawItem> casters;
  // This frame's world bounds of every renderer, by its place in MeshRenderer::AllRenderers(); empty for
  // those not drawn (inactive, disabled, without a mesh). Shared by the shadow pass and every camera.
  std::vector<BoundingBox> worldBounds;
  std::vector<float> instanceData;
  std::vector<float> lineData;
  struct TrailSource {
    const Material* material;
    TrailRenderer* trail;  // one of the two
    ParticleSystem* system;
  };
  struct TrailRun {
    const Material* material;
    size_t first;  // vertex
    size_t count;
  };
  std::vector<TrailSource> trailSources;
  std::vector<float> trailData;
  std::vector<TrailRun> trailRuns;
  std::vector<std::unique_ptr<RenderPass>> passes;
  RenderFeaturePasses featurePasses;
  std::vector<RenderFeaturePasses::Active> cameraFeatures;  // the current camera's
  std::unique_ptr<GpuFrameTimer> gpuTimer;

  // What the current camera pass has set.
  const CameraFrame* currentFrame = nullptr;
  uint64_t passStamp = 0;
  std::unordered_map<const Shader*, uint64_t> shaderStamps;
  const Material* boundMaterial = nullptr;
  const Shader* boundShader = nullptr;
  bool mirroredWinding = false;  // front faces wind counter-clockwise for the batch being drawn
  // The light set each program was last given, this frame (the empty set needs no upload where the
  // program's count is already 0).
  struct ProgramLights {
    uint64_t frame = 0;
    uint32_t set = 0;
    int count = 0;
  };
  std::unordered_map<const Shader*, ProgramLights> programLights;
  const Shader* lastLightShader = nullptr;
  uint32_t lastLightSet = 0;

  // This frame's light and shadow.
  Vector3 lightDirection{0.0f, -1.0f, 0.0f};
  Vector3 lightColor{0.0f};
  bool shadowsOn = false;
  Matrix4 shadowViewProjection{1.0f};
  Matrix4 shadowMatrix{1.0f};
  float shadowTexelUv = 0.0f;
  float shadowNormalOffset = 0.0f;
  float shadowStrength = 1.0f;
  bool shadowSoft = true;  // four taps per lookup, else one
};

}  // namespace engine
