/*
 * Turns a camera's settings and its object's transform into view and projection matrices, and
 * converts points and rays between world, viewport and pixels with them. Cameras add themselves to
 * a shared list on construction and leave it on destruction; Main searches that list. Sizes come
 * from the target texture when there is one, else from the screen, so aspect and pixel conversions
 * follow whatever the camera draws into.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
// A function-local static is built on first use, so a camera constructed during static
// initialisation still finds a list.
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera() { Registry().push_back(this); }

Camera::~Camera() {
  auto& cameras = Registry();
  // remove keeps the order of the remaining cameras, on which Main's choice depends.
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

bool Camera::IsActiveAndEnabled() const { return enabled && IsAttached() && GetSceneObject().ActiveInHierarchy(); }

int Camera::PixelWidth() const { return targetTexture ? targetTexture->Width() : Screen::Width(); }
int Camera::PixelHeight() const { return targetTexture ? targetTexture->Height() : Screen::Height(); }

bool Camera::DrawsLayer(int layer) const {
  // The range test keeps the shift within 32 bits, and the cast makes it an unsigned one. A mask
  // of 5 takes layers 0 and 2.
  return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(cullingMask) >> layer) & 1u) != 0;
}

float Camera::Aspect() const {
  return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(1, PixelHeight()));
}

Matrix4 Camera::ViewMatrix() const {
  // World to the camera's own axes, without its scale: a scaled camera object must not distort the view.
  const Transform& transform = GetTransform();
  // The conjugate of a unit quaternion is its inverse.
  const Matrix4 rotation = glm::mat4_cast(glm::conjugate(transform.Rotation()));
  // glm::translate multiplies on the right, so a point is first moved by the negated position and
  // then rotated.
  return glm::translate(rotation, -transform.Position());
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
  // Left-handed: +z into the screen, as the camera's own axes are.
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  // A far plane at or before the near one would make the depth range zero or negative; near 0.3
  // with far 0.1 gives 0.3003.
  const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
  return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)), std::max(aspect, 1e-4f), nearPlane,
                               farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& point) const {
  const Vector4 view = ViewMatrix() * Vector4(point, 1.0f);
  const Vector4 clip = ProjectionMatrix(Aspect()) * view;
  // Here w equals the distance ahead, so 0 is a point level with the camera, which has no
  // projection; the view's centre stands in. Points behind have a negative w and come out
  // mirrored, so check z before using x and y.
  if (clip.w == 0.0f) return Vector3(0.5f, 0.5f, view.z);
  const Vector3 ndc = Vector3(clip) / clip.w;
  return Vector3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& point) const {
  const Vector3 viewport = WorldToViewportPoint(point);
  return Vector3(viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()),
                 viewport.z);
}

// Unprojects the same viewport point at depths -1 and 1, the near and far planes of this
// projection, and joins the two. Each needs its own division by w before it is a world position.
CameraRay Camera::ViewportPointToRay(const Vector2& viewportPoint) const {
  const Matrix4 inverse = glm::inverse(ViewProjectionMatrix());
  const Vector2 ndc = viewportPoint * 2.0f - 1.0f;
  Vector4 nearPoint = inverse * Vector4(ndc, -1.0f, 1.0f);
  Vector4 farPoint = inverse * Vector4(ndc, 1.0f, 1.0f);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  CameraRay ray;
  ray.origin = Vector3(nearPoint);
  ray.direction = glm::normalize(Vector3(farPoint) - Vector3(nearPoint));
  return ray;
}

CameraRay Camera::ScreenPointToRay(const Vector2& screenPoint) const {
  return ViewportPointToRay(Vector2(screenPoint.x / static_cast<float>(std::max(1, PixelWidth())),
                                    screenPoint.y / static_cast<float>(std::max(1, PixelHeight()))));
}

// The defaults repeat the member initialisers in Camera.h, so change both together.
void Camera::Reflect(TypeBuilder<Camera>& type) {
  type.Field("fieldOfView", &Camera::fieldOfView, 60.0f)
      .Field("nearClipPlane", &Camera::nearClipPlane, 0.3f)
      .Field("farClipPlane", &Camera::farClipPlane, 1000.0f)
      .Field("clearFlags", &Camera::clearFlags, CameraClearFlags::Sky)
      .Field("backgroundColor", &Camera::backgroundColor, Color(0.05f, 0.07f, 0.15f, 1.0f))
      .Field("depth", &Camera::depth, 0.0f)
      .Field("cullingMask", &Camera::cullingMask, -1)
      .Field("targetTexture", &Camera::targetTexture)
      .Field("renderPostProcessing", &Camera::renderPostProcessing, false)
      .Field("antialiasing", &Camera::antialiasing, AntialiasingMode::None)
      .Field("rendererFeatures", &Camera::rendererFeatures)
      .Field("enabled", &Camera::enabled, true);
}

// Walks the list on each call; with several matches the earliest created wins.
Camera* Camera::Main() {
  for (Camera* camera : Registry())
    if (camera->IsActiveAndEnabled() && camera->GetSceneObject().CompareTag(MAIN_CAMERA_TAG)) return camera;
  return nullptr;
}

// This is the live list, not a copy: creating or destroying a camera while looping over it
// invalidates the loop's iterators.
const std::vector<Camera*>& Camera::AllCameras() { return Registry(); }

}  // namespace engine
