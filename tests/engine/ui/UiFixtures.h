#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace ui_testing {

// tests/engine/ui/fixtures: the test screen prefab and the sprites it uses.
inline std::filesystem::path FixtureDirectory() {
  const char* source = std::getenv("PEDALWING_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "tests/engine/ui/fixtures";
}

}  // namespace ui_testing
