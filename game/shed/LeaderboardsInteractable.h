#pragma once
#include "game/shed/Interactable.h"

namespace game {

// The leaderboard board: a tap opens the game-services platform's list of every leaderboard. It takes no
// interaction mode of its own.
class LeaderboardsInteractable : public Interactable {
 public:
  static void Reflect(engine::TypeBuilder<LeaderboardsInteractable>& type);
  std::string TypeName() const override { return "LeaderboardsInteractable"; }

  void Interact() override;
};

}  // namespace game
