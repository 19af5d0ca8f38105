// Content loading and cloning costs: the whole content folder at start-up (and each file's share of it), and
// copies of a large prefab.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/anim/AnimationTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "game/core/ContentTypes.h"

namespace {

// The same types the game registers before it loads its content.
void RegisterContentTypes() {
  engine::RegisterRenderTypes();
  engine::RegisterPlatformTypes();
  engine::RegisterAnimationTypes();
  game::RegisterContentTypes();
}

// From the build's source tree: __FILE__ is relative to the build folder, so it depended on where the run started.
std::filesystem::path ContentDirectory() { return std::filesystem::path(PEDALWING_SOURCE_DIR) / "content"; }

void BM_LoadAllContent(benchmark::State& state) {
  RegisterContentTypes();
  size_t files = 0;
  for (auto _ : state) {
    engine::AssetRegistry registry;
    const engine::LoadResult result = registry.LoadDirectory(ContentDirectory());
    if (!result.ok) {
      state.SkipWithError(result.errors.front().c_str());
      return;
    }
    files = result.files.size();
  }
  state.counters["files"] = static_cast<double>(files);
}
BENCHMARK(BM_LoadAllContent)->Unit(benchmark::kMillisecond);

// One benchmark per content file: its mean share of a whole load, over LOADS whole loads made once for all
// of them (a load per file and iteration would grow with the square of the content).
constexpr int LOADS = 20;

const std::map<std::string, double>& FileShares() {
  static const std::map<std::string, double> shares = [] {
    std::map<std::string, double> total;
    for (int i = 0; i < LOADS; ++i) {
      engine::AssetRegistry registry;
      for (const engine::LoadResult::FileTime& time : registry.LoadDirectory(ContentDirectory()).files)
        total[time.file] += time.seconds / LOADS;
    }
    return total;
  }();
  return shares;
}

void BM_LoadContentFile(benchmark::State& state, const std::string& file) {
  for (auto _ : state) state.SetIterationTime(FileShares().at(file));
}

const bool perFileRegistered = [] {
  RegisterContentTypes();
  engine::AssetRegistry registry;
  const engine::LoadResult result = registry.LoadDirectory(ContentDirectory());
  for (const engine::LoadResult::FileTime& time : result.files) {
    const std::string name = std::filesystem::path(time.file).lexically_relative(ContentDirectory()).generic_string();
    benchmark::RegisterBenchmark(("BM_LoadContentFile/" + (name.empty() ? time.file : name)).c_str(),
                                 [file = time.file](benchmark::State& state) { BM_LoadContentFile(state, file); })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

// A behaviour with the references a typical game object carries.
class BenchNode : public engine::Behaviour {
 public:
  float speed = 1.0f;
  int count = 0;
  engine::Ref<BenchNode> next;
  std::vector<engine::Ref<engine::SceneObject>> links;
  static void Reflect(engine::TypeBuilder<BenchNode>& type) {
    type.Field("speed", &BenchNode::speed)
        .Field("count", &BenchNode::count)
        .Field("next", &BenchNode::next)
        .Field("links", &BenchNode::links);
  }
};

class BenchTarget : public engine::Component {
 public:
  std::string label;
  engine::Ref<engine::SceneObject> target;
  std::vector<engine::Ref<BenchNode>> others;
  static void Reflect(engine::TypeBuilder<BenchTarget>& type) {
    type.Field("label", &BenchTarget::label)
        .Field("target", &BenchTarget::target)
        .Field("others", &BenchTarget::others);
  }
};

constexpr int OBJECTS = 200;

// Object i sits under object (i - 1) / 4, so the tree is four wide and four or five deep.
std::string PathOf(int index) {
  std::string path;
  for (int at = index; at > 0; at = (at - 1) / 4) path.insert(0, fmt::format("/N{}", at));
  return "/N0" + path;
}

std::string NodeJson(int index) {
  const auto ref = [](int other) { return PathOf(other % OBJECTS); };
  std::string node = fmt::format(
      R"({{"name": "N{}", "transform": {{"position": [{}, 0, 0]}}, "components": [)"
      R"({{"type": "BenchNode", "fields": {{"speed": 2, "count": {}, "next": "{} [BenchNode]", "links": ["{}", "{}"]}}}},)"
      R"({{"type": "BenchTarget", "fields": {{"label": "n{}", "target": "{}", "others": ["{} [BenchNode]"]}}}}])",
      index, index, index, ref(index + 1), ref(index * 7 + 3), ref(index + 50), index, ref(index * 3 + 1),
      ref(index + 99));
  std::string children;
  for (int child = index * 4 + 1; child <= index * 4 + 4 && child < OBJECTS; ++child)
    children += (children.empty() ? "" : ", ") + NodeJson(child);
  if (!children.empty()) node += R"(, "children": [)" + children + "]";
  return node + "}";
}

void BM_InstantiatePrefab200Objects(benchmark::State& state) {
  engine::TypeRegistry::Register<BenchNode>("BenchNode");
  engine::TypeRegistry::Register<BenchTarget>("BenchTarget");
  engine::LogCapture quiet;
  engine::Engine running;
  engine::AssetRegistry registry;
  const engine::LoadResult result =
      registry.LoadFiles({{"prefabs/Large.json", "prefabs/Large.json", R"({"prefab": )" + NodeJson(0) + "}"}});
  if (!result.ok) {
    state.SkipWithError(result.errors.front().c_str());
    return;
  }
  const engine::Prefab& prefab = *registry.Find<engine::Prefab>("prefabs/Large");
  for (auto _ : state) {
    // Instantiate changes the scene, so nothing here can be optimised away.
    engine::SceneObject* copy = engine::Instantiate(prefab);
    state.PauseTiming();
    running.DestroyImmediate(*copy);
    state.ResumeTiming();
  }
  state.counters["objects"] = OBJECTS;
  state.counters["components"] = OBJECTS * 2;
  state.counters["references"] = OBJECTS * 5;
}
BENCHMARK(BM_InstantiatePrefab200Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
