#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/MaterialSettings.h"
#include "engine/render/TrailRibbon.h"
#include "engine/render/TrailSettings.h"

namespace engine {

class Material;
template <class T>
class TypeBuilder;

// A ribbon behind its object: while emitting, a point is laid every minVertexDistance it moves (each frame,
// after everything has moved), and points age out after time seconds of game time. The band faces the camera,
// starts at the object and narrows and fades along its length as the settings say; it is drawn after the
// transparent objects in its material ("trail" by default: vertex colours, blended, both sides). The trail is
// cleared when the object is deactivated.
class TrailRenderer : public Behaviour, public TrailSettings {
 public:
  TrailRenderer();
  ~TrailRenderer() override;
  std::string TypeName() const override { return "TrailRenderer"; }

  bool emitting = true;
  MaterialSettings materialSettings = DefaultMaterial();

  // Forgets every point (after the object jumps: a reset, a teleport).
  void Clear() { ribbon.Clear(); }
  const std::vector<TrailRibbon::Point>& Points() const { return ribbon.Points(); }
  // The ribbon now as the renderer draws it, seen from cameraPosition.
  void AppendTriangles(const Vector3& cameraPosition, float now, std::vector<float>& out) const;

  // The material (from materialSettings unless one was given).
  const std::shared_ptr<Material>& SharedMaterial();
  void SetSharedMaterial(std::shared_ptr<Material> value) { material = std::move(value); }

  void LateUpdate() override;
  void OnDisable() override { Clear(); }

  static MaterialSettings DefaultMaterial();
  static void Reflect(TypeBuilder<TrailRenderer>& type);
  static const std::vector<TrailRenderer*>& AllTrailRenderers();

 private:
  TrailRibbon ribbon;
  std::shared_ptr<Material> material;
};

}  // namespace engine
