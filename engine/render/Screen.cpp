/*
 * Keeps the current drawing size in two values shared by the whole program.
 */
#include "engine/render/Screen.h"

namespace engine {
namespace {
int screenWidth = Screen::DEFAULT_WIDTH;
int screenHeight = Screen::DEFAULT_HEIGHT;
}  // namespace

int Screen::Width() { return screenWidth; }
int Screen::Height() { return screenHeight; }

void Screen::SetSize(int width, int height) {
  // Either value being bad rejects both, so Aspect() never divides by zero.
  if (width <= 0 || height <= 0) return;
  screenWidth = width;
  screenHeight = height;
}

}  // namespace engine
