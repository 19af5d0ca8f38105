#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/reflect/AssetRegistry.h"

namespace game {
class Bicycle;
}

namespace bench_support {

// The shipped content loaded with the game's types registered, over a throw-away player store: what the
// benchmarks of the game's scenes start from. Declare it before the engine whose scene uses its assets, so
// that the scene goes first.
class ShippedContent {
 public:
  // The store lives in storeName under the temporary folder, emptied first and removed at the end.
  explicit ShippedContent(const std::string& storeName);
  ~ShippedContent();
  ShippedContent(const ShippedContent&) = delete;
  ShippedContent& operator=(const ShippedContent&) = delete;

  // The bicycle with its rider on the engine, on flat ground and without the world (whose cost is not what the
  // benchmark measures). Null when the content has no bicycle.
  game::Bicycle* BuildBicycleOnFlatGround(engine::Engine& engine) const;

  engine::AssetRegistry registry;
  std::filesystem::path store;
  std::string error;  // why the content did not load; empty when it did
};

}  // namespace bench_support
