/*
 * Creates a uniquely named temporary directory and removes it on destruction.
 */
#include "tests/support/TempDirectory.h"

#include <atomic>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

namespace testing_support {

TempDirectory::TempDirectory() {
  static std::atomic<int> counter{0};
  std::random_device device;
  const auto base = std::filesystem::temp_directory_path();
  for (;;) {
    path = base / ("pedalwing-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                   std::to_string(device() % 100000));
    // False means the name already exists, so the loop tries another; other failures throw.
    if (std::filesystem::create_directory(path)) break;
  }
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing out of the destructor.
  std::filesystem::remove_all(path, ignored);
}

}  // namespace testing_support
