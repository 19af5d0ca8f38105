#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/RenderFeature.h"

namespace engine {

class Camera;
class RenderPass;
class RenderSystem;

// The passes a renderer made from the features its cameras carry: one per feature, made when a camera first
// needs it and dropped once the feature is gone (destroying the pass releases its targets).
class RenderFeaturePasses {
 public:
  struct Active {
    RenderFeature* feature;
    RenderPass* pass;
  };

  RenderFeaturePasses();
  ~RenderFeaturePasses();
  RenderFeaturePasses(const RenderFeaturePasses&) = delete;
  RenderFeaturePasses& operator=(const RenderFeaturePasses&) = delete;

  // The camera's active features that have a pass, in its order, into out (cleared first).
  void Collect(const Camera& camera, RenderSystem& renderer, std::vector<Active>& out);
  // Drops the passes of features that are gone.
  void Prune();
  size_t Count() const { return entries.size(); }
  void Clear() { entries.clear(); }

 private:
  struct Entry {
    Ref<RenderFeature> feature;
    const RenderFeature* key;
    std::unique_ptr<RenderPass> pass;  // null: the feature makes none
  };
  std::vector<Entry> entries;
};

}  // namespace engine
