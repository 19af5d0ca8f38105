#pragma once
#include "engine/core/MathTypes.h"
#include "engine/reflect/Curve.h"

namespace engine {

template <class T>
class TypeBuilder;

// How a trail looks and how long it lasts; shared by trail renderers and the trails of particles. Along the
// trail, t runs from 0 at its head to 1 where a point is time seconds old and goes: the width there is
// widthMultiplier × widthCurve(t) (a curve without keys reads as 1) and the colour runs from startColor to
// endColor.
struct TrailSettings {
  // Seconds of game time a point lives.
  float time = 0.5f;
  // The emitter moves this far (m) before the next point is laid.
  float minVertexDistance = 0.1f;
  float widthMultiplier = 0.1f;
  Curve widthCurve;
  Color startColor{1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};

  float WidthAt(float t) const { return widthMultiplier * (widthCurve.Keys().empty() ? 1.0f : widthCurve.Evaluate(t)); }
  Color ColorAt(float t) const;

  static void Reflect(TypeBuilder<TrailSettings>& type);
};

}  // namespace engine
