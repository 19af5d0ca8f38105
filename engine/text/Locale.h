#pragma once
#include <string>

namespace engine {

// One language the string tables offer.
struct Locale {
  // Culture name, the language code: "en", "cs". Composes keys such as "LANGUAGE.en".
  std::string code;
  // Stored to remember the player's choice, so it must stay the same from release to release: "English".
  std::string name;

  bool operator==(const Locale&) const = default;
};

}  // namespace engine
