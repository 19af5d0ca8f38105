// Data asset files: any input either fails with messages or loads, and what loads saves and loads again.
#include "engine/reflect/ContentWriter.h"
#include "engine/reflect/DataAsset.h"
#include "tests/fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  // The journal is reached without an instance and outlives one input, so it is emptied before
  // each.
  reflect_test::Probe::Journal().clear();
  engine::AssetRegistry registry;
  const engine::LoadResult result = registry.LoadFiles(fuzz::WithCompanions("data/Input.json", data, size));
  if (!result.ok) {
    if (result.errors.empty()) fuzz::Violated("a failed load without a message");
    return 0;
  }
  const auto* asset = registry.Find<engine::DataAsset>("data/Input");
  // A load can succeed without giving a DataAsset under this name, and then there is nothing to
  // save.
  if (!asset) return 0;
  const engine::ContentWriter::Output saved = engine::ContentWriter::SaveDataAsset(*asset);
  // Only a save that reports no problems has to load again.
  if (!saved.problems.empty()) return 0;
  // A second registry makes the saved text load from scratch, not lean on what the first one
  // holds.
  engine::AssetRegistry again;
  const engine::LoadResult reloaded = again.LoadFiles(
      fuzz::WithCompanions("data/Input.json", reinterpret_cast<const uint8_t*>(saved.text.data()), saved.text.size()));
  if (!reloaded.ok)
    fuzz::Violated("a saved data asset does not load again: " + reloaded.errors.front() + "\n" + saved.text);
  return 0;
}
