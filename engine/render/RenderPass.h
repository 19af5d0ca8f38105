#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

class Camera;
class RenderSystem;
class RenderTarget;

// Where in a frame a pass runs.
enum class RenderPassEvent {
  BeforeTransparent,  // per camera, after the sky and every opaque object (screen-space fog)
  AfterTransparent,   // per camera, after transparent objects, lines and trails, before the camera's
                      // post-processing (light shafts, other effects)
  AfterCameras,       // once per frame, after every camera, before the screen fade (interface canvases)
};

// What a pass sees when it runs: the camera, its matrices and the target holding the frame's colour and
// depth so far (both textures, to sample or draw over).
struct RenderContext {
  Camera* camera = nullptr;  // for AfterCameras: the main camera, or the last camera drawn; may be null
  RenderTarget* target = nullptr;
  Matrix4 view{1.0f};
  Matrix4 projection{1.0f};
  Matrix4 viewProjection{1.0f};
  Vector3 cameraPosition{0.0f};
  RenderSystem* renderer = nullptr;
};

// A step of our own plugged into the frame (the atmospheric fog, light shafts, the interface): added to the
// renderer for every frame (AddPass), or made by a RenderFeature that cameras carry. It draws with the
// renderer's shaders and helpers (RenderSystem's pass helpers: blits, copies, the camera's sky and opaque
// objects in one material); the render target is bound when Execute is called, and the pass leaves depth
// testing, blending and culling as it would like them (the renderer sets its own state again after). It keeps
// its scratch targets across frames and releases them when it is destroyed.
class RenderPass {
 public:
  virtual ~RenderPass() = default;
  virtual RenderPassEvent Event() const = 0;
  // Before anything of a camera's frame is drawn (passes made by features): (re)allocate targets for its size.
  virtual void OnCameraSetup(const RenderContext& context) { (void)context; }
  virtual void Execute(const RenderContext& context) = 0;
  // Whether a per-camera pass samples the target's colour or depth textures. Only passes that do keep the
  // frame off the multisampled target (whose samples cannot be read as textures); one that only draws into
  // the target, depth-tested, leaves anti-aliasing on.
  virtual bool ReadsTarget() const { return true; }
};

}  // namespace engine
