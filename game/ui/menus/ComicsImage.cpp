/*
 * Brings one comic panel in by blending between two poses and two colours with a single progress
 * value. Awake and Start record the authored look and draw a random starting pose; Appear then
 * lets FixedUpdate advance the progress and move the panel. Update only turns the current progress
 * into colours, so the fade follows the physics steps.
 */
#include "game/ui/menus/ComicsImage.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/FunctionLibrary.h"

namespace game {

void ComicsImage::Reflect(engine::TypeBuilder<ComicsImage>& type) {
  type.Field("invisible", &ComicsImage::invisible, engine::Color(1.0f, 1.0f, 1.0f, 0.0f))
      .Field("visible", &ComicsImage::visible, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void ComicsImage::Awake() {
  image = GetComponent<engine::Graphic>();
  rect = GetComponent<engine::RectTransform>();
  if (!image || !rect)
    engine::Log::Warning(GetSceneObject().Path() + ": ComicsImage needs a picture (an image) and a RectTransform");
  // The panel's own picture is left out because ApplyFade gives it the blended colour directly.
  // The authored colours have to be read here, before the first ApplyFade overwrites them.
  for (engine::Graphic* graphic : GetSceneObject().GetComponentsInChildren<engine::Graphic>(true))
    if (graphic != image) followers.emplace_back(graphic, graphic->GetColor());
}

void ComicsImage::Start() {
  if (image) image->SetColor(invisible);
  // The layout's own place, which holds whether or not the canvas has laid the panel out yet.
  if (rect) originalPosition = rect->anchoredPosition;
  originalRotation = GetTransform().LocalRotation();
  // Drawn in this order: x, y, then the turn.
  const float a = static_cast<float>(engine::Random::Range(OFFSET_MIN, OFFSET_MAX + 1));
  // A separate statement on purpose: C++ does not fix the order in which call arguments are
  // evaluated, so drawing both inside the Vector2 call could swap x and y.
  const float b = static_cast<float>(engine::Random::Range(OFFSET_MIN, OFFSET_MAX + 1));
  animPosition = originalPosition + engine::Vector2(a, b);
  startTilt = static_cast<float>(engine::Random::Range(TILT_MIN, TILT_MAX + 1));
  animRotation = engine::Rotation::AngleAxis(startTilt, engine::Vector3(0.0f, 0.0f, 1.0f));
  ApplyFade();
}

// The flag is not cleared at the end, so it means that the panel was started, not that it is still
// moving.
void ComicsImage::Appear() { animating = true; }

void ComicsImage::Update() { ApplyFade(); }

void ComicsImage::ApplyFade() {
  const float t = std::clamp(animProgress, 0.0f, 1.0f);
  const engine::Color color = invisible + (visible - invisible) * t;
  if (image) image->SetColor(color);
  for (const auto& [graphic, authored] : followers) {
    engine::Graphic* follower = graphic.Get();
    if (!follower) continue;
    engine::Color faded = authored;
    // Multiplying keeps a translucent caption translucent: an authored alpha of 0.5 is 0.25 when
    // the panel's alpha is 0.5, and ends at 0.5.
    faded.a = authored.a * color.a;
    follower->SetColor(faded);
  }
}

void ComicsImage::FixedUpdate() {
  if (!animating || animProgress >= 1.0f) return;
  animProgress = std::clamp(animProgress + engine::Time::FixedDeltaTime(), 0.0f, 1.0f);
  // Fifty steps of 0.02 fall a hair short of 1 in floats; the panel is in place after one second, not 51 steps.
  if (animProgress > 1.0f - PROGRESS_SNAP) animProgress = 1.0f;
  // Progress 0 to 1 enters the curve as 0.5 to 1, so progress 0.5 is looked up at 0.75. The clamp
  // keeps the pose from overshooting its place.
  const float m = std::clamp(FunctionLibrary::EaseCurveMapping(animProgress * 0.5f + 0.5f, EASE_POWER), 0.0f, 1.0f);
  if (rect) rect->anchoredPosition = animPosition + (originalPosition - animPosition) * m;
  GetTransform().SetLocalRotation(engine::Rotation::Lerp(animRotation, originalRotation, m));
}

}  // namespace game
