/*
 * Picks, for a drawn object, the few lights that matter most to it and hands them to the shader.
 * BeginFrame comes first: it turns the usable lights into shader-ready data and empties the table
 * of light sets. SetFor then scores those lights against an object's bounds and returns a small
 * id, the same one for the same combination of lights. SetSize, LightIn and Apply decode that id,
 * which means something only until the next BeginFrame.
 */
#include "engine/render/AdditionalLights.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

// The weights sum to 1, so white counts as 1 and pure blue as 0.0722: a blue light of intensity 10
// ranks below a white one of intensity 1.
float Luminance(const Color& color) { return 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b; }

// sizeof counts bytes and a light takes one byte of the key, so a larger limit needs a wider key.
static_assert(AdditionalLights::MAX_PER_OBJECT == sizeof(uint64_t), "a light set packs into one 64-bit key");

// The light in a set's place n, or −1 past its end.
int LightAt(uint64_t set, int place) { return static_cast<int>((set >> (8 * place)) & 0xffu) - 1; }

}  // namespace

void AdditionalLights::BeginFrame(const Light* mainLight, int limit) {
  lights.clear();
  // An id is an index into sets, and setIds maps the key back to it. Both start with key 0 as id
  // 0, which lets SetFor return 0 for "no lights" without a lookup.
  sets.assign(1, 0);
  setIds.clear();
  setIds.emplace(0, 0);
  perObject = std::clamp(limit, 0, MAX_PER_OBJECT);
  if (perObject == 0) return;
  for (const Light* light : Light::AllLights()) {
    if (light == mainLight || !light->IsActiveAndEnabled()) continue;
    const float brightness = light->intensity * Luminance(light->color);
    // Written as a negated comparison so that NaN is dropped along with zero and negative
    // brightness.
    if (!(brightness > 0.0f)) continue;
    const bool directional = light->type == LightType::Directional;
    // The range is divided by below, so a light with a position needs one above zero.
    if (!directional && !(light->range > 0.0f)) continue;
    if (static_cast<int>(lights.size()) == MAX_PER_FRAME) {
      // BeginFrame does not clear the flag, so the warning is logged once rather than every frame.
      // The lights dropped are those last in AllLights, however bright.
      if (!warnedAboutCount)
        Log::Warning("Renderer: more than " + std::to_string(MAX_PER_FRAME) +
                     " additional lights are on; the rest light nothing");
      warnedAboutCount = true;
      break;
    }
    Source source{};
    source.light = light;
    source.directional = directional;
    source.spot = light->type == LightType::Spot;
    source.range = light->range;
    source.brightness = brightness;
    source.direction = light->Direction();
    source.position = light->Position();
    const Vector3 rgb = Vector3(light->color) * light->intensity;
    source.packed.color = Vector4(rgb, 0.0f);
    source.packed.direction = Vector4(source.direction, 0.0f);
    source.packed.position = directional ? Vector4(-source.direction, 0.0f) : Vector4(source.position, 1.0f);
    float coneScale = 0.0f, coneOffset = 1.0f;
    if (source.spot) {
      // The shader's cone term is saturate(cos · scale + offset)², the same as Light::ConeAttenuation.
      const float outer = std::clamp(light->spotAngle, 0.0f, 179.0f);
      // Keeping inner within outer keeps the cosine difference below from going negative; the 1e-4
      // floor covers equal angles, a hard edge. With outer 60 and inner 0 the cosines are 0.866
      // and 1, so scale is about 7.46 and offset about -6.46: 1 on the axis, 0 at the edge.
      const float inner = std::clamp(light->innerSpotAngle, 0.0f, outer);
      const float cosOuter = std::cos(glm::radians(outer * 0.5f));
      const float cosInner = std::cos(glm::radians(inner * 0.5f));
      coneScale = 1.0f / std::max(cosInner - cosOuter, 1e-4f);
      coneOffset = -cosOuter * coneScale;
      source.cosOuter = cosOuter;
      source.sinOuter = std::sin(glm::radians(outer * 0.5f));
    }
    source.packed.falloff =
        Vector4(directional ? 0.0f : 1.0f / (light->range * light->range), coneScale, coneOffset, 0.0f);
    lights.push_back(source);
  }
}

// Estimates how strongly a light can touch the box, 0 meaning not at all. Distance is taken to the
// nearest point of the box, so a large object is not missed because its centre is far away; a
// light inside the box has distance 0.
float AdditionalLights::Reach(const Source& light, const BoundingBox& bounds) const {
  if (light.directional) return light.brightness;
  const Vector3 closest = glm::clamp(light.position, bounds.min, bounds.max);
  const float distance = glm::length(light.position - closest);
  if (distance >= light.range) return 0.0f;
  if (light.spot) {
    // The bounds' sphere against the cone: outside its side, ahead of its reach or behind its tip, nothing.
    const Vector3 toCentre = bounds.Center() - light.position;
    const float radius = glm::length(bounds.Extents());
    const float along = glm::dot(toCentre, light.direction);
    const float across = std::sqrt(std::max(glm::dot(toCentre, toCentre) - along * along, 0.0f));
    // Signed distance of the sphere's centre from the cone's side, positive outside. With a half
    // angle of 45 degrees, a centre 2 along and 4 across gives 0.707 * 4 - 2 * 0.707, about 1.41,
    // so a sphere of radius 1 is rejected and one of radius 2 is kept.
    const float fromSide = light.cosOuter * across - along * light.sinOuter;
    if (fromSide > radius || along > radius + light.range || along < -radius) return 0.0f;
  }
  return light.brightness * Light::DistanceAttenuation(distance, light.range);
}

uint32_t AdditionalLights::SetFor(const BoundingBox& bounds) {
  if (!Any() || bounds.IsEmpty()) return 0;
  scratch.clear();
  for (size_t i = 0; i < lights.size(); ++i) {
    const float reach = Reach(lights[i], bounds);
    // The index fits a byte because BeginFrame stops at MAX_PER_FRAME lights.
    if (reach > 0.0f) scratch.emplace_back(reach, static_cast<uint8_t>(i));
  }
  if (scratch.empty()) return 0;
  const size_t kept = std::min(scratch.size(), static_cast<size_t>(perObject));
  const auto keptEnd = scratch.begin() + static_cast<std::ptrdiff_t>(kept);
  // Brightest first; equal ones by index, so the choice does not depend on the order lights were found in.
  std::partial_sort(scratch.begin(), keptEnd, scratch.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  // One set per combination whatever the order of brightness: by index, each + 1 in a byte of the key.
  std::sort(scratch.begin(), keptEnd, [](const auto& a, const auto& b) { return a.second < b.second; });
  // Lights 0, 2 and 4 become bytes 1, 3 and 5, giving the key 0x050301. The + 1 keeps light 0
  // distinct from an unused byte.
  uint64_t key = 0;
  for (size_t i = 0; i < kept; ++i) key |= static_cast<uint64_t>(scratch[i].second + 1u) << (8 * i);
  // emplace leaves a known key alone and returns its existing id. For a new key the id is the size
  // of sets before the push, which is the index the key then gets.
  const auto [found, added] = setIds.emplace(key, static_cast<uint32_t>(sets.size()));
  if (added) sets.push_back(key);
  return found->second;
}

int AdditionalLights::SetSize(uint32_t set) const {
  if (set >= sets.size()) return 0;
  // The count is tested before LightAt because a full set has no zero byte to stop at, and place 8
  // would shift a 64-bit value by 64, which is undefined.
  int count = 0;
  while (count < MAX_PER_OBJECT && LightAt(sets[set], count) >= 0) ++count;
  return count;
}

const Light* AdditionalLights::LightIn(uint32_t set, int place) const {
  if (set >= sets.size() || place < 0 || place >= MAX_PER_OBJECT) return nullptr;
  const int index = LightAt(sets[set], place);
  return index < 0 ? nullptr : lights[static_cast<size_t>(index)].light;
}

void AdditionalLights::Apply(const Shader& shader, uint32_t set) const {
  const int countLocation = shader.Location(BuiltinUniform::AdditionalLightCount);
  if (countLocation < 0) return;
  const int count = SetSize(set);
  // Written even when 0, since a uniform keeps its value and the previous object's count would
  // otherwise still apply.
  Shader::SetInt(countLocation, count);
  if (count == 0) return;
  Vector4 positions[MAX_PER_OBJECT], colors[MAX_PER_OBJECT], directions[MAX_PER_OBJECT], falloffs[MAX_PER_OBJECT];
  for (int i = 0; i < count; ++i) {
    const Packed& packed = lights[static_cast<size_t>(LightAt(sets[set], i))].packed;
    positions[i] = packed.position;
    colors[i] = packed.color;
    directions[i] = packed.direction;
    falloffs[i] = packed.falloff;
  }
  Shader::SetVector4Array(shader.Location(BuiltinUniform::AdditionalLightPositions), positions, count);
  Shader::SetVector4Array(shader.Location(BuiltinUniform::AdditionalLightColors), colors, count);
  Shader::SetVector4Array(shader.Location(BuiltinUniform::AdditionalLightDirections), directions, count);
  Shader::SetVector4Array(shader.Location(BuiltinUniform::AdditionalLightFalloffs), falloffs, count);
}

}  // namespace engine
