#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderFeature.h"
#include "engine/render/RenderTexture.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class CameraClearFlags {
  Sky,         // the sky gradient of RenderSettings
  SolidColor,  // backgroundColor
  DepthOnly,   // keep the colour of cameras drawn before, clear depth
  Nothing,
};

// Smoothing of edges a camera applies to its own picture, after the scene and before the interface.
enum class AntialiasingMode {
  None,
  FXAA,  // fast approximate anti-aliasing: one full-screen pass that blends along the edges it finds
};

// A ray from the camera into the world: origin on the near plane, unit direction.
struct CameraRay {
  Vector3 origin{0.0f};
  Vector3 direction{0.0f, 0.0f, 1.0f};
};

// A perspective view from its object: it looks along the object's +z with +x to the right of the screen and
// +y up. Cameras draw in order of depth (lowest first) each frame; the one tagged "MainCamera" is Main().
// A camera with a target texture draws into it instead of the screen, with its own clear, culling mask and
// post-processing.
class Camera : public Component {
 public:
  static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

  Camera();
  ~Camera() override;
  std::string TypeName() const override { return "Camera"; }

  // Vertical field of view, degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Sky;
  Color backgroundColor{0.05f, 0.07f, 0.15f, 1.0f};
  float depth = 0.0f;
  // Bit n draws objects on layer n (−1: every layer).
  int cullingMask = -1;
  // Draws into this picture instead of the screen when set. A texture camera clears to backgroundColor
  // with its alpha (0 leaves what it did not draw transparent).
  Ref<RenderTexture> targetTexture;
  // Post-processing of this camera's picture: antialiasing runs only when both are on.
  bool renderPostProcessing = false;
  AntialiasingMode antialiasing = AntialiasingMode::None;
  // The steps this camera's renderer adds to its frames (atmospheric fog, light shafts), in the order they
  // run at the same event; each runs while it is active.
  std::vector<Ref<RenderFeature>> rendererFeatures;

  // Asks for one drawing of this camera at the renderer's next pass (later in this frame when asked before
  // the render step, else the next frame's), even while it is disabled or its object inactive: a picture
  // redrawn only when what it shows changed.
  void Render() { renderRequested = true; }
  bool RenderRequested() const { return renderRequested; }
  // Whether FXAA runs on this camera's picture.
  bool UsesFxaa() const { return renderPostProcessing && antialiasing == AntialiasingMode::FXAA; }

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value) { enabled = value; }
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Whether its culling mask takes objects on that layer.
  bool DrawsLayer(int layer) const;
  // Width over height of what it draws into.
  float Aspect() const;
  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix(float aspect) const;
  Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix(Aspect()) * ViewMatrix(); }

  // x and y from 0 to 1 across the view (0, 0 at the bottom left); z the distance in front of the camera
  // (negative behind it).
  Vector3 WorldToViewportPoint(const Vector3& point) const;
  // As above in pixels of what it draws into.
  Vector3 WorldToScreenPoint(const Vector3& point) const;
  CameraRay ViewportPointToRay(const Vector2& viewportPoint) const;
  CameraRay ScreenPointToRay(const Vector2& screenPoint) const;
  // Pixel size of what it draws into.
  int PixelWidth() const;
  int PixelHeight() const;

  static void Reflect(TypeBuilder<Camera>& type);

  // The first active, enabled camera tagged "MainCamera", or null.
  static Camera* Main();
  // Every camera alive, in creation order.
  static const std::vector<Camera*>& AllCameras();

 private:
  friend class RenderSystem;
  bool enabled = true;
  bool renderRequested = false;
};

}  // namespace engine
