#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/ui/common/LocalizedText.h"

namespace engine {
class Button;
}

namespace game {

// One entry of the language list: a translated label with the button that chooses its language.
class LocalizedButton : public LocalizedText {
 public:
  engine::Ref<engine::Button> Btn;

  static void Reflect(engine::TypeBuilder<LocalizedButton>& type);
  std::string TypeName() const override { return "LocalizedButton"; }
};

}  // namespace game
