#include "game/ui/gameplay/HintController.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/core/Constants.h"
#include "game/ui/common/LocalizedText.h"

namespace game {

void HintController::Reflect(engine::TypeBuilder<HintController>& type) {
  type.Field("hintsCount", &HintController::hintsCount, 0).Field("hintDescTxt", &HintController::hintDescTxt);
}

void HintController::Init() {
  LocalizedText* text = hintDescTxt.Get();
  // No hints authored: there is no key to point at, so the text keeps what it shows.
  if (!text || hintsCount <= 0) return;
  const int index = engine::Random::Range(0, hintsCount);
  text->Init(Constants::LOC_KEY_HINT + std::to_string(index));
}

}  // namespace game
