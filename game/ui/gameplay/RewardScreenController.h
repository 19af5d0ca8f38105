#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class LocalizedText;
class SO_BicycleComponent;

// The panel that presents a component unlocked by the landing: its picture under turning light rays, its name
// and the claim button that leads on.
class RewardScreenController : public engine::Behaviour {
 public:
  // Degrees per second of game time the light rays turn about the screen normal.
  static constexpr float LIGHT_EFFECT_SPEED = -90.0f;
  // Sprite glyphs shown beside the component's name: its diameter for round parts, its span for wings.
  static constexpr const char* DIAMETER_GLYPH = "<sprite name=dia>";
  static constexpr const char* WIDTH_GLYPH = "<sprite name=width>";

  engine::Ref<engine::RectTransform> lightEffect;
  engine::Ref<engine::SceneObject> propellerIcon;
  engine::Ref<engine::SceneObject> wingsIcon;
  engine::Ref<engine::SceneObject> chainIcon;
  engine::Ref<LocalizedText> componentName;
  engine::Ref<engine::Text> componentNameIcon;
  engine::Ref<engine::Button> claimButton;
  // Canvas units between the glyph and the first letter of the name, which it keeps beside it whatever the
  // name's length and language.
  float nameIconGap = 14.0f;

  static void Reflect(engine::TypeBuilder<RewardScreenController>& type);
  std::string TypeName() const override { return "RewardScreenController"; }

  void Update() override;
  void LateUpdate() override;

  void Show(bool state);
  // Null changes nothing.
  void SetUnlockedComponent(const SO_BicycleComponent* unlockedComponent);
  // The claim button hides the panel, then runs onClaim; it replaces whatever the button did before.
  void SetClaimAction(std::function<void()> onClaim);
};

}  // namespace game
