/*
 * Lets an animation clip switch a collider: waking turns it off and subscribes to the animator on
 * the same object, and destruction ends that subscription.
 */
#include "game/shed/MimbelAnimEvents.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void MimbelAnimEvents::Reflect(engine::TypeBuilder<MimbelAnimEvents>& type) {
  type.Field("mimbelCollider", &MimbelAnimEvents::mimbelCollider);
}

void MimbelAnimEvents::Awake() {
  // Done before the animator is looked up, so the collider is off even when there is none to send
  // events.
  EnableCollider(0);
  animator = GetComponent<engine::Animator>();
  if (engine::Animator* own = animator.Get())
    eventToken = own->onAnimationEvent.Subscribe([this](const engine::AnimationEvent& event) {
      if (event.name == ENABLE_COLLIDER_EVENT) EnableCollider(event.intParameter);
    });
}

void MimbelAnimEvents::OnDestroy() {
  // The handler captures this, so it must not outlive the component.
  if (engine::Animator* own = animator.Get()) own->onAnimationEvent.Unsubscribe(eventToken);
  animator.Reset();
}

void MimbelAnimEvents::EnableCollider(int value) {
  if (engine::Collider* figure = mimbelCollider.Get()) figure->SetEnabled(value == 1);
}

}  // namespace game
