/*
 * The click callback captures this, so the token kept from Awake is used in OnDestroy to
 * unsubscribe it.
 */
#include "game/shed/ButtonBinding.h"

#include "engine/ui/Button.h"

namespace game {

void ButtonBinding::Awake() {
  button = GetComponent<engine::Button>();
  if (engine::Button* own = button.Get()) clickToken = own->onClick.Subscribe([this] { Click(); });
}

void ButtonBinding::OnDestroy() {
  if (engine::Button* own = button.Get()) own->onClick.Unsubscribe(clickToken);
  button.Reset();
}

}  // namespace game
