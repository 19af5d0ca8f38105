/*
 * Dresses and animates the panel for one unlocked part. SetUnlockedComponent chooses the name,
 * picture and glyph from the part's id, and SetClaimAction decides what the button does. After
 * that the panel runs by itself: Update turns the rays, and LateUpdate keeps the glyph beside the
 * name by reading the name's laid-out text. The scene references are tested before use, so a panel
 * with one of them unset still shows the rest.
 */
#include "game/ui/gameplay/RewardScreenController.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/core/Constants.h"
#include "game/ui/common/LocalizedText.h"

namespace game {

void RewardScreenController::Reflect(engine::TypeBuilder<RewardScreenController>& type) {
  type.Field("lightEffect", &RewardScreenController::lightEffect)
      .Field("propellerIcon", &RewardScreenController::propellerIcon)
      .Field("wingsIcon", &RewardScreenController::wingsIcon)
      .Field("chainIcon", &RewardScreenController::chainIcon)
      .Field("componentName", &RewardScreenController::componentName)
      .Field("componentNameIcon", &RewardScreenController::componentNameIcon)
      .Field("claimButton", &RewardScreenController::claimButton)
      .Field("nameIconGap", &RewardScreenController::nameIconGap, 14.0f);
}

void RewardScreenController::Update() {
  if (engine::RectTransform* rays = lightEffect.Get()) {
    // Scaling by the frame time keeps the turn independent of the frame rate: a frame of 0.02 s
    // turns the rays by -90 * 0.02 = -1.8 degrees.
    rays->GetTransform().Rotate(engine::Vector3(0.0f, 0.0f, LIGHT_EFFECT_SPEED * engine::Time::DeltaTime()));
  }
}

// The name is centred and its length varies with the part and the language: the glyph follows its first letter.
// The glyph's rectangle hangs from the centre of the name's row by its right edge.
void RewardScreenController::LateUpdate() {
  engine::Text* icon = componentNameIcon.Get();
  const LocalizedText* name = componentName.Get();
  engine::Text* nameText = name ? name->GetSceneObject().GetComponent<engine::Text>() : nullptr;
  if (!icon || !nameText || !icon->GetSceneObject().GetComponent<engine::RectTransform>()) return;
  engine::RectTransform& iconRect = *icon->GetSceneObject().GetComponent<engine::RectTransform>();
  // Measured anew each frame, so a name that changes after SetUnlockedComponent still gets its
  // glyph in the right place.
  const engine::TextLayout& laidOut = nameText->Layout();
  // An empty name has no first letter to follow, so 0 stands in for its left edge.
  const float nameLeft = laidOut.glyphs.empty() ? 0.0f : laidOut.bounds.x;
  // With the text's left edge at -120 and a gap of 14, the glyph's anchor goes to x = -134. The y
  // position is left as authored.
  iconRect.anchoredPosition.x = nameLeft - nameIconGap;
}

void RewardScreenController::Show(bool state) { GetSceneObject().SetActive(state); }

void RewardScreenController::SetUnlockedComponent(const SO_BicycleComponent* unlockedComponent) {
  if (!unlockedComponent) return;
  const std::string& id = unlockedComponent->id;
  if (LocalizedText* name = componentName.Get()) name->Init(Constants::LOC_KEY_PARTS + id);
  // All three pictures go off first, so a second call with another kind of part does not leave the
  // earlier picture showing. An id with none of the prefixes below shows no picture.
  for (const engine::Ref<engine::SceneObject>* icon : {&propellerIcon, &wingsIcon, &chainIcon}) {
    if (engine::SceneObject* object = icon->Get()) object->SetActive(false);
  }
  const auto show = [this](const engine::Ref<engine::SceneObject>& icon, const char* glyph) {
    if (engine::SceneObject* object = icon.Get()) object->SetActive(true);
    if (engine::Text* text = componentNameIcon.Get()) text->SetText(glyph);
  };
  // Prefixes in the order the kinds are told apart everywhere else.
  if (id.starts_with(Constants::TYPE_PROPELLER)) {
    show(propellerIcon, DIAMETER_GLYPH);
  } else if (id.starts_with(Constants::TYPE_CHAIN)) {
    show(chainIcon, DIAMETER_GLYPH);
  } else if (id.starts_with(Constants::TYPE_WINGS)) {
    show(wingsIcon, WIDTH_GLYPH);
  }
}

void RewardScreenController::SetClaimAction(std::function<void()> onClaim) {
  engine::Button* button = claimButton.Get();
  if (!button) return;
  // Without this, a second SetClaimAction would leave the former action subscribed and one click
  // would run both.
  button->onClick.Clear();
  // The handler holds a Ref instead of a bare this, so it can test at the time of the click
  // whether the screen is still there.
  const engine::Ref<RewardScreenController> self(this);
  button->onClick.Subscribe([self, action = std::move(onClaim)] {
    // Hiding comes first, so the action starts with the panel already put away and may show it
    // again. An empty action is skipped, since calling an empty std::function throws.
    if (RewardScreenController* screen = self.Get()) screen->Show(false);
    if (action) action();
  });
}

}  // namespace game
