#pragma once
#include <string>
#include <vector>

namespace game {

// Identifiers of the achievements and leaderboards on the game-services platform. They are the platform's own
// keys (the local platform keeps progress under them), so a value never changes once shipped.
class GameServiceIds {
 public:
  GameServiceIds() = delete;

  static inline const std::string achievement_the_cat = "achievement_the_cat";
  static inline const std::string achievement_gramophone = "achievement_gramophone";
  static inline const std::string achievement_mimbel = "achievement_mimbel";
  static inline const std::string achievement_chain_wheel_tier_2 = "achievement_chain_wheel_tier_2";
  static inline const std::string achievement_chain_wheel_tier_3 = "achievement_chain_wheel_tier_3";
  static inline const std::string achievement_chain_wheel_tier_4 = "achievement_chain_wheel_tier_4";
  static inline const std::string achievement_propeller_tier_2 = "achievement_propeller_tier_2";
  static inline const std::string achievement_propeller_tier_3 = "achievement_propeller_tier_3";
  static inline const std::string achievement_propeller_tier_4 = "achievement_propeller_tier_4";
  static inline const std::string achievement_wings_tier_2 = "achievement_wings_tier_2";
  static inline const std::string achievement_wings_tier_3 = "achievement_wings_tier_3";
  static inline const std::string achievement_wings_tier_4 = "achievement_wings_tier_4";
  static inline const std::string achievement_mr_tolvane = "achievement_mr_tolvane";

  // Scores: centimetres, milliseconds and pain index x 100, each truncated toward zero.
  static inline const std::string leaderboard_best_distance = "leaderboard_best_distance";
  static inline const std::string leaderboard_best_time = "leaderboard_best_time";
  static inline const std::string leaderboard_best_pain_index = "leaderboard_best_pain_index";

  // Every entry, in the order the platform's screens list them. Defined after the ids, so initialised after them.
  static inline const std::vector<std::string> ACHIEVEMENTS = {achievement_propeller_tier_2,
                                                               achievement_propeller_tier_3,
                                                               achievement_propeller_tier_4,
                                                               achievement_wings_tier_2,
                                                               achievement_wings_tier_3,
                                                               achievement_wings_tier_4,
                                                               achievement_chain_wheel_tier_2,
                                                               achievement_chain_wheel_tier_3,
                                                               achievement_chain_wheel_tier_4,
                                                               achievement_mr_tolvane,
                                                               achievement_the_cat,
                                                               achievement_gramophone,
                                                               achievement_mimbel};
  static inline const std::vector<std::string> LEADERBOARDS = {leaderboard_best_distance, leaderboard_best_time,
                                                               leaderboard_best_pain_index};
};

}  // namespace game
