#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

class LocalizedText;

// The tip on the attempt-end screen: one of hintsCount texts ("HINT.0" ...), drawn anew each time the screen
// is prepared.
class HintController : public engine::Behaviour {
 public:
  int hintsCount = 0;
  engine::Ref<LocalizedText> hintDescTxt;

  static void Reflect(engine::TypeBuilder<HintController>& type);
  std::string TypeName() const override { return "HintController"; }

  void Init();
};

}  // namespace game
