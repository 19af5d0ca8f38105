#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Image;
}

namespace game {

class AI_FlightBenchmark;

// The flight benchmark's small overlay for tuning: two toggles (the autopilot, its energy saving) and three
// indicators of what the autopilot holds. It is a developer's tool, so the overlay stays hidden until its key
// (F2) shows it.
class BenchmarkCanvas : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> enabledGroup;
  engine::Ref<engine::SceneObject> disabledGroup;
  engine::Ref<AI_FlightBenchmark> benchmark;
  engine::Ref<engine::Image> autopilotButton;
  engine::Ref<engine::Image> energyButton;
  engine::Ref<engine::Image> left;
  engine::Ref<engine::Image> right;
  engine::Ref<engine::Image> forward;
  engine::Color visible{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Color invisible{0.0f, 0.0f, 0.0f, 0.0f};
  // What the key shows and hides: the overlay's panels, not this object (whose Update watches the key).
  engine::Ref<engine::SceneObject> overlay;

  static constexpr engine::Color ON_COLOR{0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr engine::Color OFF_COLOR{1.0f, 0.0f, 0.0f, 1.0f};

  static void Reflect(engine::TypeBuilder<BenchmarkCanvas>& type);
  std::string TypeName() const override { return "BenchmarkCanvas"; }

  void Update() override;

  void ToggleAutopilot();
  void ToggleEnergyConservation();
  void ToggleOverlay();

 private:
  void ShowState();
  static void SetColor(const engine::Ref<engine::Image>& image, const engine::Color& color);
};

}  // namespace game
