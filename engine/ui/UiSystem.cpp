/*
 * Ties the interface into the frame: the constructor hands the renderer two passes that share one
 * UiGpu, input polling lays the canvases out before the touches are processed, and the destructor
 * takes the passes back out. With a null renderer no pass is made, and layout and events still
 * work.
 */
#include "engine/ui/UiSystem.h"

#include <chrono>
#include <memory>

#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiGpu.h"
#include "engine/ui/UiRenderPass.h"
#include "engine/ui/UiResources.h"
#include "engine/ui/WorldCanvasRenderPass.h"

namespace engine {

UiSystem::UiSystem(RenderSystem* renderer) : renderer(renderer) {
  if (!renderer) return;
  // Both passes draw from the same atlas textures.
  auto gpu = std::make_shared<UiGpu>();
  // The renderer takes ownership; the raw pointer kept here is good only while the renderer holds
  // the pass.
  pass = static_cast<UiRenderPass*>(&renderer->AddPass(std::make_unique<UiRenderPass>(*this, gpu)));
  worldPass = static_cast<WorldCanvasRenderPass*>(&renderer->AddPass(std::make_unique<WorldCanvasRenderPass>(gpu)));
}

UiSystem::~UiSystem() {
  if (!renderer) return;
  if (pass) {
    // The pass was built with a reference to this system, so it is detached before it is removed.
    pass->Detach();
    renderer->RemovePass(*pass);
  }
  if (worldPass) renderer->RemovePass(*worldPass);
}

void UiSystem::PollInput() {
  // Layout comes first, so the touches are handled against this frame's canvases.
  UpdateLayout();
  events.Process(Input::Touches());
}

void UiSystem::UpdateLayout() {
  UpdateLayout(Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
}

void UiSystem::UpdateLayout(const Vector2& screenSize) {
  int graphics = 0;
  const std::vector<Canvas*> canvases = Canvas::RootCanvasesInOrder();
  for (Canvas* canvas : canvases) {
    canvas->UpdateLayout(screenSize);
    graphics += static_cast<int>(canvas->Elements().size());
  }
  stats.canvases = static_cast<int>(canvases.size());
  stats.graphics = graphics;
}

double UiSystem::PrepareFont() {
  const auto start = std::chrono::steady_clock::now();
  if (Font* font = UiResources::Shared().GetFont()) font->PrepareLatin();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
