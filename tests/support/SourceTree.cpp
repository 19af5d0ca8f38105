/*
 * Locates the source tree for tests that read shipped files.
 */
#include "tests/support/SourceTree.h"

#include <cstdlib>

namespace testing_support {

std::filesystem::path SourceDirectory() {
  if (const char* fromBuild = std::getenv("PEDALWING_SOURCE_DIR")) return fromBuild;
  // Three steps up: tests/support/SourceTree.cpp, tests/support, tests, root.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

std::filesystem::path ContentDirectory() { return SourceDirectory() / "content"; }

}  // namespace testing_support
