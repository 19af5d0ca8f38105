/*
 * Turns the character towards the bicycle each frame and plays its two-step celebration through
 * animator triggers.
 */
#include "game/progress/Varnok.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/bicycle/Bicycle.h"

namespace game {

void Varnok::Awake() { animator = GetSceneObject().GetComponent<engine::Animator>(); }

void Varnok::Update() {
  const Bicycle* bike = Bicycle::Instance();
  if (!bike) return;
  engine::Transform& transform = GetTransform();
  const engine::Vector3 own = transform.Position();
  const engine::Vector3 target = bike->GetTransform().Position();
  // Turns about the vertical only: the bicycle's x and z at the character's own height.
  const engine::Vector3 level(target.x, own.y, target.z);
  // With the bicycle straight above or below, both points coincide and there is no direction to
  // look in, so the last heading stays.
  if (level != own) transform.LookAt(level);
}

void Varnok::BicycleStopped() { StartRoutine(BicycleStoppedRoutine()); }

engine::Routine Varnok::BicycleStoppedRoutine() {
  if (engine::Animator* controller = animator.Get()) controller->SetTrigger(TRIGGER_CLAP);
  co_await engine::WaitForSeconds(THUMBS_UP_DELAY);
  // Asked for again because the animator may have gone during the wait.
  if (engine::Animator* controller = animator.Get()) controller->SetTrigger(TRIGGER_THUMBS_UP);
}

}  // namespace game
