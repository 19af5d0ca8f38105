#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/reflect/ContentFile.h"
#include "tests/support/SourceTree.h"

namespace render_testing {

// Files of the repository's content folder (paths inside it, "materials/Sketch.json"), to load on their own;
// a missing one fails the test.
inline std::vector<engine::ContentFile> ShippedContentFiles(const std::vector<std::string>& paths) {
  std::vector<engine::ContentFile> files;
  for (const std::string& path : paths) {
    std::ifstream in(testing_support::ContentDirectory() / path);
    EXPECT_TRUE(in) << "content/" << path << " ships with the game";
    std::stringstream text;
    text << in.rdbuf();
    files.push_back({path, "content/" + path, text.str()});
  }
  return files;
}

}  // namespace render_testing
