#pragma once
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Graphic;
class RectTransform;
}  // namespace engine

namespace game {

// One panel of the intro comic. It waits where it was laid out, invisible, until told to appear; then it
// slides in from below and to the left, turning into place, and fades from transparent to opaque over one
// second of physics time. Its frame and captions (the graphics below it) fade with it.
class ComicsImage : public engine::Behaviour {
 public:
  // The panel comes from this far off its place, in canvas units, along x and along y (each drawn at random).
  static constexpr int OFFSET_MIN = -300;
  static constexpr int OFFSET_MAX = -201;
  // And turned this far about the view axis, degrees.
  static constexpr int TILT_MIN = -20;
  static constexpr int TILT_MAX = -11;
  // The ease is entered at its middle, so the first step covers half the way.
  static constexpr float EASE_POWER = 2.0f;
  // Progress this close to 1 is the end (the sum of the steps' lengths drifts in floats).
  static constexpr float PROGRESS_SNAP = 1e-4f;

  engine::Color invisible{1.0f, 1.0f, 1.0f, 0.0f};
  engine::Color visible{1.0f, 1.0f, 1.0f, 1.0f};

  static void Reflect(engine::TypeBuilder<ComicsImage>& type);
  std::string TypeName() const override { return "ComicsImage"; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // Starts the panel's way in.
  void Appear();
  bool Animating() const { return animating; }
  float AnimProgress() const { return animProgress; }
  // Where the panel comes from, relative to its place (canvas units), and its turn (degrees about z).
  engine::Vector2 StartOffset() const { return animPosition - originalPosition; }
  float StartTilt() const { return startTilt; }

 private:
  void ApplyFade();

  engine::Graphic* image = nullptr;
  engine::RectTransform* rect = nullptr;
  bool animating = false;
  float animProgress = 0.0f;
  engine::Vector2 originalPosition{0.0f};
  engine::Quaternion originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vector2 animPosition{0.0f};
  engine::Quaternion animRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float startTilt = 0.0f;
  // The graphics below the panel with their authored colours.
  std::vector<std::pair<engine::Ref<engine::Graphic>, engine::Color>> followers;
};

}  // namespace game
