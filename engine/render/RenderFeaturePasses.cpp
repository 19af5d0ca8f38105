/*
 * Makes a feature's pass on first use, keeps it across frames and hands out the active ones per
 * camera. A freed feature's pass stays until Prune or Clear runs.
 */
#include "engine/render/RenderFeaturePasses.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/RenderPass.h"

namespace engine {

// Defined here because destroying the entries needs the full RenderPass, which the header only
// declares.
RenderFeaturePasses::RenderFeaturePasses() = default;
RenderFeaturePasses::~RenderFeaturePasses() = default;

void RenderFeaturePasses::Collect(const Camera& camera, RenderSystem& renderer, std::vector<Active>& out) {
  out.clear();
  for (const Ref<RenderFeature>& reference : camera.rendererFeatures) {
    RenderFeature* feature = reference.Get();
    if (!feature || !feature->IsActive()) continue;
    // A feature freed and another made at its address is a new feature: the live reference tells them apart.
    auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
      return entry.key == feature && entry.feature.Get() == feature;
    });
    if (found == entries.end()) {
      // The entry is kept even when Create returns null, so a feature without a pass is not asked
      // again every frame.
      entries.push_back({Ref<RenderFeature>(feature), feature, feature->Create(renderer)});
      found = entries.end() - 1;
    }
    if (found->pass) out.push_back({feature, found->pass.get()});
  }
}

void RenderFeaturePasses::Prune() {
  entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& entry) { return !entry.feature; }),
                entries.end());
}

}  // namespace engine
