#pragma once
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/EventTrigger.h"
#include "game/core/Enums.h"

namespace engine {
class Canvas;
}

namespace game {

// Marks an element of the flight screen that the tutorial can point at, by its id. Highlighting lifts the
// element over the rest of the interface (over a step's dimming layer) on a drawing layer of its own, where it
// keeps working and keeps taking touches; a step listens on it through the element's event trigger.
class TutorialObject : public engine::Behaviour {
 public:
  // The drawing layer's place among the screen's canvases.
  static constexpr int HIGHLIGHT_SORTING_ORDER = 10;

  Enums::TutorialObjectID id = Enums::TutorialObjectID::Pedal;

  static void Reflect(engine::TypeBuilder<TutorialObject>& type);
  std::string TypeName() const override { return "TutorialObject"; }

  Enums::TutorialObjectID ID() const { return id; }
  bool IsHighlighted() const;

  // Adds the drawing layer (once: a second call while highlighted changes nothing).
  void Highlight();
  // Removes the listener added last, if any, and the drawing layer, if present.
  void Unhighlight();
  // Appends an entry for that pointer event calling callback to the element's event trigger, and remembers it
  // so that Unhighlight removes it (only the last one added is remembered). An element without an event
  // trigger gets no listener, with an error logged.
  void AddEventListener(engine::EventTriggerType type, std::function<void()> callback);

  void OnDestroy() override;

 private:
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::EventTrigger> trigger;
  std::shared_ptr<engine::EventTrigger::Entry> eventTrigger;
};

}  // namespace game
