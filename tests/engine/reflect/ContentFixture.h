#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTypes.h"
#include "tests/engine/reflect/TestTypes.h"
#include "tests/support/SourceTree.h"

namespace reflect_test {

// In-memory content: (path inside the content folder, text). Messages name them "content/<path>".
inline engine::LoadResult LoadTexts(engine::AssetRegistry& registry,
                                    const std::vector<std::pair<std::string, std::string>>& files) {
  RegisterTestTypes();
  engine::RegisterRenderTypes();
  std::vector<engine::ContentFile> content;
  content.reserve(files.size());
  for (const auto& [path, text] : files) content.push_back({path, "content/" + path, text});
  return registry.LoadFiles(std::move(content));
}

// The source tree (tests run there, and the build says where it is).
using testing_support::SourceDirectory;

inline std::filesystem::path FixtureDirectory(const std::string& name) {
  return SourceDirectory() / "tests/engine/reflect/fixtures" / name;
}

}  // namespace reflect_test
