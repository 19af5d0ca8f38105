#pragma once
#include <string>

namespace game {

// Names and numbers every subsystem shares. The key strings are stored on players' devices and looked up in
// the string table, so they must never change. Inline, so any global that includes this header is
// initialised after them.
class Constants {
 public:
  Constants() = delete;

  static inline const std::string LOCALIZATION_TABLE = "Texts";

  // A component's kind is the prefix of its id, tested case-sensitively.
  static inline const std::string TYPE_PROPELLER = "Propeller";
  static inline const std::string TYPE_CHAIN = "Chain";
  static inline const std::string TYPE_WINGS = "Wings";

  // m/s of world x below which leaning back while pedalling gives the standing boost.
  static constexpr float MAX_STANDING_SPEED = 10.0f;
  // Degrees of nose-up pitch the tutorial limits allow.
  static constexpr float TUT_MAX_BICYCLE_ROTATION_Z = 20.0f;

  // Persistent store keys.
  static inline const std::string KEY_PRIVACY = "PRIVACY_ACCEPTED";
  static inline const std::string KEY_AUDIO = "AUDIO_ENABLED";
  static inline const std::string KEY_GRAPHICS_QUALITY = "GRAPHICS_QUALITY";
  static inline const std::string KEY_LOCALIZATION = "LOCALIZATION";
  static inline const std::string KEY_PROPELLER = "DATA.PROPELLER";
  static inline const std::string KEY_CHAIN = "DATA.CHAIN";
  static inline const std::string KEY_WINGS = "DATA.WINGS";
  static inline const std::string KEY_BEST_DISTANCE = "DATA.BEST_DISTANCE";
  static inline const std::string KEY_BEST_TIME = "DATA.BEST_TIME";
  static inline const std::string KEY_BEST_PAIN_INDEX = "DATA.BEST_PAIN_INDEX";
  static inline const std::string KEY_CUSTOMIZATION_OUTFIT = "DATA.OUTFIT";
  static inline const std::string KEY_CUSTOMIZATION_SCARF = "DATA.SCARF";
  static inline const std::string KEY_UNLOCKED_PROPELLER_INDEX = "UNLOCKED.PROPELLER_INDEX";
  static inline const std::string KEY_UNLOCKED_CHAIN_INDEX = "UNLOCKED.CHAIN_INDEX";
  static inline const std::string KEY_UNLOCKED_WINGS_INDEX = "UNLOCKED.WINGS_INDEX";
  static inline const std::string KEY_COMPLETED_TUT_INDEX = "TUTORIAL.COMPLETED_INDEX";
  static inline const std::string KEY_GAME_COMPLETED = "DATA.GAME_COMPLETED";
  static inline const std::string KEY_COMPONENT_UNLOCKED = "COMPONENT_UNLOCKED_FLAG";
  static inline const std::string KEY_INTRO_SHOWN = "INTRO_SHOWN";

  // String table entries; those ending in a full stop are prefixes completed at run time.
  static inline const std::string LOC_KEY_LANGUAGE = "LANGUAGE.";  // + a locale's culture name
  static inline const std::string LOC_KEY_TIER = "TIER";
  static inline const std::string LOC_KEY_WEIGHT = "WEIGHT";
  static inline const std::string LOC_KEY_LIFT = "LIFT";
  static inline const std::string LOC_KEY_DRAG = "DRAG";
  static inline const std::string LOC_KEY_AIR_SPEED = "AIR_SPEED";
  static inline const std::string LOC_KEY_GROUND_SPEED = "GROUND_SPEED";
  static inline const std::string LOC_KEY_ENERGY_CONSUMPTION = "ENERGY_CONSUMPTION";
  static inline const std::string LOC_KEY_FLIGHT_TIME = "FLIGHT_TIME";
  static inline const std::string LOC_KEY_DISTANCE = "DISTANCE";
  static inline const std::string LOC_KEY_DAMAGE = "DAMAGE";
  static inline const std::string LOC_KEY_PARTS = "PARTS.";  // + a component's id
  static inline const std::string LOC_KEY_DONE = "DONE";
  static inline const std::string LOC_KEY_IN_PROGRESS = "IN_PROGRESS";
  static inline const std::string LOC_KEY_READY = "READY";
  static inline const std::string LOC_KEY_CRASHED = "CRASHED";
  static inline const std::string LOC_KEY_LANDED = "LANDED";
  static inline const std::string LOC_KEY_HINT = "HINT.";  // + a hint number in decimal
};

}  // namespace game
