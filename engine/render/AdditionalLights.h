#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/BoundingBox.h"

namespace engine {

class Light;
class Shader;

// The additional lights of one frame (every active light but the main directional one) and, per drawn
// object, the few of them that light it most. Objects with the same lights share a light set, so instanced
// copies stay in one draw as long as the same lights reach them; the renderer splits a batch where the set
// changes. With no additional light, or none allowed, every object has the empty set 0 and nothing is
// computed per object.
class AdditionalLights {
 public:
  // What the lit shaders' arrays are sized for (the define MAX_ADDITIONAL_LIGHTS they are built with).
  static constexpr int MAX_PER_OBJECT = 8;
  // Lights a frame considers; any beyond (rare: every light in the scene counts) are left out, with a
  // warning.
  static constexpr int MAX_PER_FRAME = 254;

  // Gathers the frame's lights; perObject is clamped to 0..MAX_PER_OBJECT.
  void BeginFrame(const Light* mainLight, int perObject);
  // Lights gathered this frame.
  int Count() const { return static_cast<int>(lights.size()); }
  int PerObject() const { return perObject; }
  // Whether objects can be lit by any additional light this frame.
  bool Any() const { return perObject > 0 && !lights.empty(); }

  // The light set of an object with these world bounds: the lights that reach them, brightest first up to
  // the limit; 0 when none does.
  uint32_t SetFor(const BoundingBox& bounds);
  // How many lights a set holds.
  int SetSize(uint32_t set) const;
  // The light in a set's place (0 to SetSize − 1, in the order lights were gathered); null past its end.
  const Light* LightIn(uint32_t set, int place) const;
  // Sets made this frame, the empty one included.
  int SetCount() const { return static_cast<int>(sets.size()); }
  // Sets the lights of the set on the shader in use (a no-op for shaders without the uniforms).
  void Apply(const Shader& shader, uint32_t set) const;

 private:
  struct Packed {
    Vector4 position;   // xyz the light's place, w 1; directional: xyz towards the light, w 0
    Vector4 color;      // rgb colour × intensity
    Vector4 direction;  // xyz the way a spot light shines
    Vector4 falloff;    // x 1/range², y and z the cone's scale and offset on cos(angle) (0 and 1: no cone)
  };
  struct Source {
    const Light* light;
    Packed packed;
    Vector3 position;
    Vector3 direction;
    float range;
    float brightness;  // intensity × luminance
    float cosOuter;
    float sinOuter;
    bool directional;
    bool spot;
  };
  float Reach(const Source& light, const BoundingBox& bounds) const;

  std::vector<Source> lights;
  int perObject = 0;
  // Light sets: their light indices in ascending order, each + 1 in one byte from the lowest, so a 0 byte ends
  // a short set; set 0 is the empty one. Ids by set.
  std::vector<uint64_t> sets;
  std::unordered_map<uint64_t, uint32_t> setIds;
  std::vector<std::pair<float, uint8_t>> scratch;
  bool warnedAboutCount = false;
};

}  // namespace engine
