#include "bench/support/ShippedContent.h"

#include <system_error>

#include "engine/anim/AnimationTypes.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/PlayerStore.h"
#include "game/core/ContentTypes.h"

namespace bench_support {

ShippedContent::ShippedContent(const std::string& storeName)
    : store(std::filesystem::temp_directory_path() / storeName) {
  engine::Log::SetConsoleEnabled(false);
  engine::RegisterRenderTypes();
  engine::RegisterAnimationTypes();
  game::RegisterContentTypes();
  std::filesystem::remove_all(store);
  std::filesystem::create_directories(store);
  engine::PlayerStore::Open(store);
  const engine::LoadResult loaded = registry.LoadDirectory(std::filesystem::path(PEDALWING_SOURCE_DIR) / "content");
  if (!loaded.ok) error = loaded.errors.empty() ? "the content did not load" : loaded.errors.front();
}

ShippedContent::~ShippedContent() {
  engine::PlayerStore::Close();
  engine::MainThreadQueue::Discard();
  std::error_code ignored;
  std::filesystem::remove_all(store, ignored);
}

}  // namespace bench_support
