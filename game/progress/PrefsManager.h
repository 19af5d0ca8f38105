#pragma once
#include <string>
#include <string_view>

#include "game/core/Enums.h"

namespace engine {
struct Locale;
}

namespace game {

// Typed access to the player's persistent store (engine::PlayerStore) with the game's encodings: bools as the
// ints 1 and 0, enumerations as their values, components by id, distances in metres and times in seconds.
// Saves flush at once; DeleteKey does not. A missing key reads as the default of its type; a value that cannot
// be what the key means (another type, a record that is negative or not a number) reads as that default too,
// with a warning, so a damaged entry never reaches the game.
class PrefsManager {
 public:
  PrefsManager() = delete;

  static void SaveBool(std::string_view key, bool value);
  // True only when the key exists and holds exactly 1.
  static bool GetBool(std::string_view key);
  static void SaveString(std::string_view key, std::string_view value);
  static void SaveInt(std::string_view key, int value);
  static void SaveFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key);
  static int GetInt(std::string_view key);
  static float GetFloat(std::string_view key);
  static void DeleteKey(std::string_view key);

  // Fits the stored propeller, chain wheel and wings (in that order) to the DataManager's configuration. A kind
  // with no stored id gets its first catalog entry; so does one whose id the catalog does not hold or names a
  // component that is not unlocked, with a warning.
  static void LoadBicycleComponents();
  // Each writes the id of the DataManager configuration's fitted component of its kind, and flushes.
  static void SavePropellerComponent();
  static void SaveWingsComponent();
  static void SaveChainComponent();

  // The stored level, Medium when missing. A value outside the enumeration is returned as it is: the game
  // manager hands it on unchanged.
  static Enums::QualityLevel LoadGraphicsQuality();
  // A missing key is written as 1 (on) and flushed first.
  static bool LoadAudioState(std::string_view key);

  // Selects the first locale of the localization service whose name equals the stored one exactly. Nothing
  // stored, or a name no locale has any more (with a warning), leaves the service's own choice.
  static void LoadLocalization();
  // Stores the locale's name as the player's choice, and flushes.
  static void SaveLocalization(const engine::Locale& locale);
};

}  // namespace game
