/*
 * Maps a component id to its platform achievement id by a linear search through a small fixed
 * table.
 */
#include "game/services/Achievements.h"

#include <array>
#include <utility>

#include "game/services/GameServiceIds.h"

namespace game {

std::string Achievements::GetComponentAchievement(std::string_view id) {
  // Holds pointers to the shared id strings, so a string is copied only for the entry that
  // matches.
  const std::array<std::pair<std::string_view, const std::string*>, 9> table = {{
      {"PropellerT2", &GameServiceIds::achievement_propeller_tier_2},
      {"PropellerT3", &GameServiceIds::achievement_propeller_tier_3},
      {"PropellerT4", &GameServiceIds::achievement_propeller_tier_4},
      {"ChainT2", &GameServiceIds::achievement_chain_wheel_tier_2},
      {"ChainT3", &GameServiceIds::achievement_chain_wheel_tier_3},
      {"ChainT4", &GameServiceIds::achievement_chain_wheel_tier_4},
      {"WingsT2", &GameServiceIds::achievement_wings_tier_2},
      {"WingsT3", &GameServiceIds::achievement_wings_tier_3},
      {"WingsT4", &GameServiceIds::achievement_wings_tier_4},
  }};
  for (const auto& [componentId, achievement] : table) {
    // "WingsT3" gives "achievement_wings_tier_3"; "WingsT1" matches no row and falls through to
    // the empty string.
    if (componentId == id) return *achievement;
  }
  return "";
}

}  // namespace game
