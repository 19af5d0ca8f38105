#pragma once
#include "game/shed/ViewpointLink.h"

namespace game {

// The build bench's viewpoint link: on screens narrower than 16:9 the viewpoint rises, so the bench and its
// screen still fit in the view.
class BikeBuildViewpointLink : public ViewpointLink {
 public:
  static constexpr float WIDE_ASPECT = 1.7777778f;
  // The viewpoint rises by the aspect's shortfall below 16:9 divided by this, in metres.
  static constexpr float RISE_DIVISOR = 3.0f;

  static void Reflect(engine::TypeBuilder<BikeBuildViewpointLink>& type);
  std::string TypeName() const override { return "BikeBuildViewpointLink"; }

  void Start() override;
};

}  // namespace game
