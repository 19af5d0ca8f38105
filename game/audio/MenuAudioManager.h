#pragma once
#include "game/audio/BaseAudioManager.h"

namespace game {

// The shed's audio manager: the sound setting, which the settings screen's toggle flips and the gramophone
// reads.
class MenuAudioManager : public BaseAudioManager<MenuAudioManager> {
 public:
  static void Reflect(engine::TypeBuilder<MenuAudioManager>& type);
  std::string TypeName() const override { return "MenuAudioManager"; }
};

}  // namespace game
