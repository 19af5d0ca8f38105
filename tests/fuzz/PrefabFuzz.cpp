// Prefab and scene files: any input either fails with messages or loads; what loads can be instantiated,
// run for a frame and destroyed, and a prefab saves and loads again.
#include "engine/core/Scene.h"
#include "engine/reflect/ContentWriter.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/SceneAsset.h"
#include "tests/fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  reflect_test::Probe::Journal().clear();
  engine::Engine& running = fuzz::RunningEngine();
  engine::AssetRegistry registry;
  const engine::LoadResult result = registry.LoadFiles(fuzz::WithCompanions("prefabs/Input.json", data, size));
  if (!result.ok) {
    if (result.errors.empty()) fuzz::Violated("a failed load without a message");
    return 0;
  }
  // The same path can hold a scene or a prefab, depending on the input. A scene is only
  // instantiated and destroyed, with no save.
  if (const auto* scene = registry.Find<engine::SceneAsset>("prefabs/Input")) {
    engine::Scene live("fuzz", 99);
    // The roots are destroyed before the local scene goes out of scope. The loop ends only because
    // DestroyImmediate takes the object out of Roots().
    scene->Instantiate(live);
    while (!live.Roots().empty()) running.DestroyImmediate(*live.Roots().back());
    return 0;
  }
  const auto* prefab = registry.Find<engine::Prefab>("prefabs/Input");
  if (!prefab) return 0;
  engine::SceneObject* copy = engine::Instantiate(*prefab);
  if (!copy) fuzz::Violated("Instantiate returned nothing");
  running.RunFrame(0.02f);
  // The engine is shared by all inputs of the run, so a copy left alive would still be there in
  // the frames of later inputs.
  running.DestroyImmediate(*copy);

  // The save starts from the prefab's own root, as the copy is gone by now.
  const engine::ContentWriter::Output saved = engine::ContentWriter::SavePrefab(prefab->Root());
  if (!saved.problems.empty()) return 0;
  engine::AssetRegistry again;
  const engine::LoadResult reloaded = again.LoadFiles(fuzz::WithCompanions(
      "prefabs/Input.json", reinterpret_cast<const uint8_t*>(saved.text.data()), saved.text.size()));
  if (!reloaded.ok)
    fuzz::Violated("a saved prefab does not load again: " + reloaded.errors.front() + "\n" + saved.text);
  return 0;
}
