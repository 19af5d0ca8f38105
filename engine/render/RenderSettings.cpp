#include "engine/render/RenderSettings.h"

namespace engine {
namespace {
RenderSettings active;
}  // namespace

RenderSettings& RenderSettings::Active() { return active; }

void RenderSettings::Reset() { active = RenderSettings(); }

}  // namespace engine
