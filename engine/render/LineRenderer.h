#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

template <class T>
class TypeBuilder;

// A polyline through its points, one pixel wide, coloured from startColor to endColor along its length.
// Drawn after opaque objects with depth testing, so scenery hides it.
class LineRenderer : public Component {
 public:
  LineRenderer();
  ~LineRenderer() override;
  std::string TypeName() const override { return "LineRenderer"; }

  std::vector<Vector3> positions;
  // Points in world space; otherwise in the object's local space.
  bool useWorldSpace = true;
  // Joins the last point back to the first.
  bool loop = false;
  Color startColor{1.0f};
  Color endColor{1.0f};

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value) { enabled = value; }
  bool IsActiveAndEnabled() const;

  static void Reflect(TypeBuilder<LineRenderer>& type);
  static const std::vector<LineRenderer*>& AllLineRenderers();

 private:
  bool enabled = true;
};

}  // namespace engine
