#pragma once
// Shared by the content fuzz targets: the types they load, a small set of files the input may refer to, and
// a check that stops the run loudly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTypes.h"
#include "tests/engine/reflect/TestTypes.h"

namespace fuzz {

inline void Setup() {
  static const bool done = [] {
    reflect_test::RegisterTestTypes();
    engine::RegisterRenderTypes();
    engine::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)done;
}

// A live engine for Instantiate and lifecycle callbacks, kept for the whole run.
inline engine::Engine& RunningEngine() {
  static engine::Engine* running = new engine::Engine();
  return *running;
}

// Files the input can name: a prefab with internal references, a data asset and a model.
inline std::vector<engine::ContentFile> WithCompanions(const std::string& inputPath, const uint8_t* data, size_t size) {
  std::vector<engine::ContentFile> files = {
      {"prefabs/Wheel.json", "prefabs/Wheel.json",
       R"({"prefab": {"name": "Wheel", "components": [{"type": "Probe", "fields": {"partner": "/Wheel/Hub [Probe]"}}],
           "children": [{"name": "Hub", "components": [{"type": "Probe"}, {"type": "Marker"}]}]}})"},
      {"data/Settings.json", "data/Settings.json",
       R"({"asset": "SO_TestSettings", "fields": {"spawn": "prefabs/Wheel", "fallback": "data/Settings"}})"},
      {"models/Box.json", "models/Box.json", R"({"model": {"parts": [{"shape": "box"}]}})"},
  };
  files.push_back({inputPath, inputPath, std::string(reinterpret_cast<const char*>(data), size)});
  return files;
}

[[noreturn]] inline void Violated(const std::string& what) {
  std::fprintf(stderr, "fuzz property violated: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzz
