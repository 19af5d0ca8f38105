/*
 * Turns a shader name and a list of defines into a compiled program. A miss in the map runs the
 * whole path for both stages: read the file, expand its includes, put the preamble and defines in
 * front, then compile the pair. The result stays in the map, null included, and callers get a raw
 * pointer to a program the library still owns.
 */
#include "engine/render/ShaderLibrary.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// False leaves text untouched. An empty file counts as read and gives empty text.
bool ReadFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream buffer;
  buffer << file.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace

ShaderLibrary::ShaderLibrary(std::filesystem::path directory, ShaderDialect dialect,
                             std::vector<std::string> commonDefines)
    : directory(std::move(directory)), dialect(dialect), commonDefines(std::move(commonDefines)) {}

Shader* ShaderLibrary::Get(const std::string& name, const std::vector<std::string>& defines) {
  // The defines are part of the key in the order given: "lit" with A and B is "lit|A|B", while B
  // and A make "lit|B|A", a second program.
  std::string key = name;
  for (const std::string& define : defines) key += "|" + define;
  const auto found = programs.find(key);
  if (found != programs.end()) return found->second.get();

  // Indexing stores a null entry before any work is done, so each early return below leaves the
  // key marked as broken and later calls neither read nor log again.
  std::unique_ptr<Shader>& slot = programs[key];
  std::vector<std::string> allDefines = commonDefines;
  allDefines.insert(allDefines.end(), defines.begin(), defines.end());
  const ShaderSource::IncludeReader readInclude = [this](const std::string& file, std::string& text) {
    return ReadFile(directory / file, text);
  };
  std::string sources[2];
  const ShaderStage stages[2] = {ShaderStage::Vertex, ShaderStage::Fragment};
  const char* extensions[2] = {".vert", ".frag"};
  for (int i = 0; i < 2; ++i) {
    const std::filesystem::path path = directory / (name + extensions[i]);
    std::string text;
    if (!ReadFile(path, text)) {
      Log::Error("Shader '" + name + "': cannot read " + path.string());
      return nullptr;
    }
    std::string error;
    std::string expanded;
    // Includes go first, so that the inserted preamble lines do not shift the line numbers
    // ExpandIncludes reports.
    if (!ShaderSource::ExpandIncludes(text, readInclude, expanded, error) ||
        !ShaderSource::Prepare(expanded, stages[i], dialect, allDefines, sources[i], error)) {
      Log::Error(fmt::format("Shader '{}': {}: {}", name, path.string(), error));
      return nullptr;
    }
  }
  std::string error;
  slot = Shader::Compile(name, sources[0], sources[1], error);
  if (!slot)
    Log::Error("Shader '" + name + "' (" + (directory / name).string() + ".vert/.frag) does not build: " + error);
  return slot.get();
}

}  // namespace engine
