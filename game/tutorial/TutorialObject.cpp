/*
 * Lifts an interface element onto a canvas of its own and ties a step's listener to the same
 * lifetime. Unhighlight takes back both, and destruction runs through it too.
 */
#include "game/tutorial/TutorialObject.h"

#include <fmt/format.h>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"

namespace game {

void TutorialObject::Reflect(engine::TypeBuilder<TutorialObject>& type) {
  type.Field("id", &TutorialObject::id, Enums::TutorialObjectID::Pedal);
}

bool TutorialObject::IsHighlighted() const { return static_cast<bool>(canvas); }

void TutorialObject::Highlight() {
  // A second canvas would overwrite the reference to the first, which Unhighlight could then no
  // longer remove.
  if (canvas) return;
  // The engine's event system hits every drawing layer, so the layer needs no touch receiver of its own.
  engine::Canvas& layer = GetSceneObject().AddComponent<engine::Canvas>();
  layer.overrideSorting = true;
  layer.sortingOrder = HIGHLIGHT_SORTING_ORDER;
  canvas = &layer;
}

void TutorialObject::Unhighlight() {
  // The listener is handled apart from the canvas, so it is removed even if the element was never
  // highlighted. The trigger may already be gone, in which case only the remembered entry is
  // dropped.
  if (eventTrigger) {
    if (engine::EventTrigger* entries = trigger.Get()) entries->RemoveEntry(eventTrigger);
    eventTrigger.reset();
    trigger.Reset();
  }
  if (engine::Canvas* layer = canvas.Get()) engine::Destroy(*layer);
  canvas.Reset();
}

void TutorialObject::AddEventListener(engine::EventTriggerType type, std::function<void()> callback) {
  engine::EventTrigger* entries = GetComponent<engine::EventTrigger>();
  if (!entries) {
    // Returning here leaves a listener remembered from an earlier call as it was.
    engine::Log::Error(fmt::format("TutorialObject {} has no EventTrigger to listen on", GetSceneObject().Path()));
    return;
  }
  trigger = entries;
  eventTrigger = entries->AddListener(type, std::move(callback));
}

void TutorialObject::OnDestroy() { Unhighlight(); }

}  // namespace game
