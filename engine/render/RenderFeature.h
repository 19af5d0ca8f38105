#pragma once
#include <memory>
#include <string>

#include "engine/reflect/DataAsset.h"

namespace engine {

class RenderPass;
class RenderSystem;
struct RenderContext;
template <class T>
class TypeBuilder;

// A step a camera's renderer adds to the frame (the atmospheric fog, light shafts), as content: a data asset
// holding the step's settings that makes the pass doing it. A camera carries features in its
// rendererFeatures; the renderer makes each feature's pass once (Create) and, for every frame of a camera
// carrying it while the feature is active, hands the pass that frame (SetupRenderPasses, then the pass's
// OnCameraSetup) and runs it at its event. Game code switches features on and off (light shafts by quality
// level); a switched-off feature costs nothing. A plain RenderFeature makes no pass: it is only a switch.
class RenderFeature : public DataAsset {
 public:
  std::string name;
  bool isActive = true;

  bool IsActive() const { return isActive; }
  void SetActive(bool active) { isActive = active; }

  // The feature's pass, made once per renderer (which owns it and drops it with the feature); null for a
  // feature that draws nothing.
  virtual std::unique_ptr<RenderPass> Create(RenderSystem& renderer);
  // Before each camera frame its pass runs in: what the pass needs of the feature for that frame.
  virtual void SetupRenderPasses(RenderPass& pass, const RenderContext& context);

  static void Reflect(TypeBuilder<RenderFeature>& type);
};

}  // namespace engine
