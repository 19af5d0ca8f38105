#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The folder that holds everything the player keeps between runs: the store's database, the analytics log and
// crash reports. In order of precedence:
//   $PEDALWING_DATA_DIR            used as it stands (tests and the simulator point it at a scratch folder);
//   $XDG_DATA_HOME/pedalwing       when XDG_DATA_HOME is an absolute path;
//   $HOME/.local/share/pedalwing   otherwise.
class DataDirectory {
 public:
  static constexpr const char* OVERRIDE_VARIABLE = "PEDALWING_DATA_DIR";
  static constexpr const char* FOLDER_NAME = "pedalwing";

  // Empty when the environment names no place at all (no override, no XDG_DATA_HOME, no HOME).
  static std::optional<std::filesystem::path> Resolve();
  // Resolve, then create the folder if needed. Empty, with an error logged (and put in *problem), when that
  // fails.
  static std::optional<std::filesystem::path> Ensure(std::string* problem = nullptr);
};

}  // namespace engine
