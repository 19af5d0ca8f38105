#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/reflect/ContentFile.h"

namespace render_testing {

// Files of the repository's content folder (paths inside it, "materials/Sketch.json"), to load on their own;
// a missing one fails the test.
inline std::vector<engine::ContentFile> ShippedContentFiles(const std::vector<std::string>& paths) {
  const char* source = std::getenv("PEDALWING_SOURCE_DIR");
  std::vector<engine::ContentFile> files;
  for (const std::string& path : paths) {
    std::ifstream in(std::string(source ? source : ".") + "/content/" + path);
    EXPECT_TRUE(in) << "content/" << path << " ships with the game";
    std::stringstream text;
    text << in.rdbuf();
    files.push_back({path, "content/" + path, text.str()});
  }
  return files;
}

}  // namespace render_testing
