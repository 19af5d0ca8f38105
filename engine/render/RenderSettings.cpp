/*
 * Holds the one set of scene-wide render settings that the program shares and describes the fog
 * and sky fields for reflection. Active() hands out a reference, so a write through it shows to
 * later readers until Reset() assigns the defaults over the same object.
 */
#include "engine/render/RenderSettings.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
RenderSettings active;
}  // namespace

RenderSettings& RenderSettings::Active() { return active; }

void RenderSettings::Reset() { active = RenderSettings(); }

void FogSettings::Reflect(TypeBuilder<FogSettings>& type) {
  // A default-made object supplies the default values, so the initialisers in the struct stay the
  // one place to change them.
  const FogSettings defaults;
  type.Field("enabled", &FogSettings::enabled, defaults.enabled)
      .Field("color", &FogSettings::color, defaults.color)
      .Field("density", &FogSettings::density, defaults.density)
      .Field("startDistance", &FogSettings::startDistance, defaults.startDistance)
      .Field("maxOpacity", &FogSettings::maxOpacity, defaults.maxOpacity);
}

void SkySettings::Reflect(TypeBuilder<SkySettings>& type) {
  const SkySettings defaults;
  type.Field("zenithColor", &SkySettings::zenithColor, defaults.zenithColor)
      .Field("horizonColor", &SkySettings::horizonColor, defaults.horizonColor)
      .Field("groundColor", &SkySettings::groundColor, defaults.groundColor)
      .Field("discSize", &SkySettings::discSize, defaults.discSize)
      .Field("discColor", &SkySettings::discColor, defaults.discColor)
      .Field("discGlow", &SkySettings::discGlow, defaults.discGlow)
      .Field("starDensity", &SkySettings::starDensity, defaults.starDensity)
      .Field("starBrightness", &SkySettings::starBrightness, defaults.starBrightness);
}

}  // namespace engine
