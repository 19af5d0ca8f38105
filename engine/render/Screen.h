#pragma once

namespace engine {

// The size of what the game draws into, in pixels: the window's drawable, or the screenshot's image. The
// render system keeps it current; headless runs keep the default landscape size so layouts still compute.
class Screen {
 public:
  static constexpr int DEFAULT_WIDTH = 1280;
  static constexpr int DEFAULT_HEIGHT = 720;

  static int Width();
  static int Height();
  static float Aspect() { return static_cast<float>(Width()) / static_cast<float>(Height()); }
  // Non-positive sizes are ignored (a minimised window reports 0 × 0).
  static void SetSize(int width, int height);
};

}  // namespace engine
