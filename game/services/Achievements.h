#pragma once
#include <string>
#include <string_view>

namespace game {

// Which achievement unlocking a component earns.
class Achievements {
 public:
  Achievements() = delete;

  // The achievement id for a component id (exact, case-sensitive match); "" for any other id: first tiers earn
  // none.
  static std::string GetComponentAchievement(std::string_view id);
};

}  // namespace game
