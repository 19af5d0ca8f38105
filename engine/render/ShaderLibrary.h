#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Shader.h"
#include "engine/render/ShaderSource.h"

namespace engine {

// Shader programs by name, from the files NAME.vert and NAME.frag in one folder (content/shaders), with the
// NAME.glsl files they include from the same folder, compiled on first use and kept. A shader that cannot be
// read or built is reported once, naming the file, and reads as absent from then on (what would have used it
// is skipped rather than drawn wrong). commonDefines go into every program (the renderer's limits, such as
// "MAX_ADDITIONAL_LIGHTS 8"), before each variant's own.
class ShaderLibrary {
 public:
  explicit ShaderLibrary(std::filesystem::path directory, ShaderDialect dialect = ShaderSource::NativeDialect(),
                         std::vector<std::string> commonDefines = {});

  // Null when the shader is missing or broken (logged once per name and variant).
  Shader* Get(const std::string& name, const std::vector<std::string>& defines = {});
  const std::filesystem::path& Directory() const { return directory; }

 private:
  std::filesystem::path directory;
  ShaderDialect dialect;
  std::vector<std::string> commonDefines;
  std::map<std::string, std::unique_ptr<Shader>> programs;  // null entries: known broken
};

}  // namespace engine
