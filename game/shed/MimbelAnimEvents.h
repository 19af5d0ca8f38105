#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Animator;
class Collider;
struct AnimationEvent;
}  // namespace engine

namespace game {

// On the poster figure's animated object: its clip's "EnableCollider" events decide when the figure can be
// looked at. The collider is off until the clip says otherwise.
class MimbelAnimEvents : public engine::Behaviour {
 public:
  static constexpr const char* ENABLE_COLLIDER_EVENT = "EnableCollider";

  engine::Ref<engine::Collider> mimbelCollider;

  static void Reflect(engine::TypeBuilder<MimbelAnimEvents>& type);
  std::string TypeName() const override { return "MimbelAnimEvents"; }

  void Awake() override;
  void OnDestroy() override;

  // 1 enables the collider, any other value disables it.
  void EnableCollider(int value);

 private:
  engine::Ref<engine::Animator> animator;
  engine::Event<const engine::AnimationEvent&>::Token eventToken = 0;
};

}  // namespace game
