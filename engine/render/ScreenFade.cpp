/*
 * Holds the single overlay colour that the whole program shares, starting fully clear.
 */
#include "engine/render/ScreenFade.h"

#include <algorithm>

namespace engine {
namespace {
Color overlay{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

// Each channel is clamped, so SetAlpha(1.5) stores 1.
void ScreenFade::SetColor(const Color& color) { overlay = glm::clamp(color, Color(0.0f), Color(1.0f)); }

const Color& ScreenFade::GetColor() { return overlay; }

void ScreenFade::SetAlpha(float alpha) { SetColor(Color(0.0f, 0.0f, 0.0f, alpha)); }

}  // namespace engine
