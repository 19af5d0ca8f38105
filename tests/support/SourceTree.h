#pragma once
#include <filesystem>

namespace testing_support {

// The source tree the tests read shipped files from: PEDALWING_SOURCE_DIR (CTest sets it), else the tree this
// file sits in, so a test binary started by hand still finds them.
std::filesystem::path SourceDirectory();
// Its content folder, as the game ships it.
std::filesystem::path ContentDirectory();

}  // namespace testing_support
