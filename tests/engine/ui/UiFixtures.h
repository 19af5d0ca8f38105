#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include "tests/support/SourceTree.h"

namespace ui_testing {

// tests/engine/ui/fixtures: the test screen prefab and the sprites it uses.
inline std::filesystem::path FixtureDirectory() {
  return testing_support::SourceDirectory() / "tests/engine/ui/fixtures";
}

}  // namespace ui_testing
