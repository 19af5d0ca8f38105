/*
 * Shows on screen whether the flight autopilot and its energy saving are on, and which controls
 * are held while it flies. Update redraws the state from the benchmark each frame, so the canvas
 * keeps no copy of it. The two toggle methods change the benchmark itself and redraw at once,
 * before the next Update would.
 */
#include "game/ui/gameplay/BenchmarkCanvas.h"

#include "engine/platform/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "game/bicycle/AI_FlightBenchmark.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"

namespace game {

void BenchmarkCanvas::Reflect(engine::TypeBuilder<BenchmarkCanvas>& type) {
  type.Field("enabledGroup", &BenchmarkCanvas::enabledGroup)
      .Field("disabledGroup", &BenchmarkCanvas::disabledGroup)
      .Field("benchmark", &BenchmarkCanvas::benchmark)
      .Field("autopilotButton", &BenchmarkCanvas::autopilotButton)
      .Field("energyButton", &BenchmarkCanvas::energyButton)
      .Field("left", &BenchmarkCanvas::left)
      .Field("right", &BenchmarkCanvas::right)
      .Field("forward", &BenchmarkCanvas::forward)
      .Field("visible", &BenchmarkCanvas::visible, engine::Color(0.0f, 0.0f, 0.0f, 1.0f))
      .Field("invisible", &BenchmarkCanvas::invisible, engine::Color(0.0f, 0.0f, 0.0f, 0.0f))
      .Field("overlay", &BenchmarkCanvas::overlay);
}

void BenchmarkCanvas::SetColor(const engine::Ref<engine::Image>& image, const engine::Color& color) {
  if (engine::Image* target = image.Get()) target->SetColor(color);
}

// A missing benchmark counts as off: both buttons turn red and the disabled group shows.
void BenchmarkCanvas::ShowState() {
  const AI_FlightBenchmark* autopilot = benchmark.Get();
  const bool on = autopilot && autopilot->Enabled();
  SetColor(autopilotButton, on ? ON_COLOR : OFF_COLOR);
  SetColor(energyButton, autopilot && autopilot->conserveEnergy ? ON_COLOR : OFF_COLOR);
  if (engine::SceneObject* group = enabledGroup.Get()) group->SetActive(on);
  if (engine::SceneObject* group = disabledGroup.Get()) group->SetActive(!on);
}

void BenchmarkCanvas::Update() {
  if (engine::Input::GetKeyDown(engine::Key::F2)) ToggleOverlay();
  // The benchmark is also switched from elsewhere (the app's autopilot option), so the toggles show its state.
  ShowState();
  const AI_FlightBenchmark* autopilot = benchmark.Get();
  const Bicycle* bike = Bicycle::Instance();
  const BicycleControls* input = bike ? bike->Controls() : nullptr;
  // The indicators need both a running autopilot and the bicycle's controls; otherwise all three
  // go invisible, so the player's own presses do not light them. It also guards input, which the
  // next lines read only when driving is true.
  const bool driving = autopilot && autopilot->Enabled() && input;
  // A tilt of -0.5 lights left, 0.5 lights right and 0 lights neither.
  SetColor(left, driving && input->Tilt() < 0.0f ? visible : invisible);
  SetColor(right, driving && input->Tilt() > 0.0f ? visible : invisible);
  SetColor(forward, driving && input->GoForward() ? visible : invisible);
}

void BenchmarkCanvas::ToggleOverlay() {
  if (engine::SceneObject* panel = overlay.Get()) panel->SetActive(!panel->ActiveSelf());
}

void BenchmarkCanvas::ToggleAutopilot() {
  AI_FlightBenchmark* autopilot = benchmark.Get();
  if (!autopilot) return;
  // ToggleBenchmark returns the new state, which the button and the groups take directly.
  const bool on = autopilot->ToggleBenchmark();
  SetColor(autopilotButton, on ? ON_COLOR : OFF_COLOR);
  if (engine::SceneObject* group = enabledGroup.Get()) group->SetActive(on);
  if (engine::SceneObject* group = disabledGroup.Get()) group->SetActive(!on);
  if (on) return;
  // The player's hands are off the controls at once, as they were before the autopilot took them.
  const Bicycle* bike = Bicycle::Instance();
  // Without a bicycle or its controls there is nothing to clear.
  if (BicycleControls* input = bike ? bike->Controls() : nullptr) input->ClearControls();
}

void BenchmarkCanvas::ToggleEnergyConservation() {
  AI_FlightBenchmark* autopilot = benchmark.Get();
  if (!autopilot) return;
  // The setting can change while the autopilot is off, as Enabled is not asked here.
  autopilot->conserveEnergy = !autopilot->conserveEnergy;
  SetColor(energyButton, autopilot->conserveEnergy ? ON_COLOR : OFF_COLOR);
}

}  // namespace game
