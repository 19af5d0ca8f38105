#pragma once
#include "engine/core/EngineSystem.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RenderSystem;
class UiRenderPass;
class WorldCanvasRenderPass;

// What the last frame's interface cost.
struct UiStats {
  int canvases = 0;
  int graphics = 0;
  int vertices = 0;
  int drawCalls = 0;
};

// The interface in the frame loop. In the input stage it lays out every canvas for the current screen size
// and feeds the frame's touches to the event system; at render time its passes lay them out again (Update may
// have moved things) and draw them: world-space canvases inside each camera's view, screen canvases after
// every camera. Without a renderer (headless runs) only the input
// half runs. Add it after the platform and render systems: systems run in the order they were added, and it
// goes before the renderer when the engine shuts down.
class UiSystem : public EngineSystem {
 public:
  // renderer may be null (headless).
  explicit UiSystem(RenderSystem* renderer);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void PollInput() override;

  EventSystem& Events() { return events; }
  // Lays out every root canvas for a screen of that size (the screen's own when not given).
  void UpdateLayout();
  void UpdateLayout(const Vector2& screenSize);
  const UiStats& Stats() const { return stats; }
  // The pass drawing world-space canvases (null without a renderer).
  const WorldCanvasRenderPass* WorldPass() const { return worldPass; }
  UiStats& MutableStats() { return stats; }

  // Builds the glyph atlas for the Latin letters now, and returns the seconds it took (a loading step).
  static double PrepareFont();

 private:
  RenderSystem* renderer;
  UiRenderPass* pass = nullptr;
  WorldCanvasRenderPass* worldPass = nullptr;
  EventSystem events;
  UiStats stats;
};

}  // namespace engine
