#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// The pointer events an EventTrigger entry can listen for.
enum class EventTriggerType : int32_t {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  BeginDrag = 5,
  Drag = 6,
  EndDrag = 7,
};

// Hands its object's pointer events to listeners that code adds and removes at run time, beside whatever
// other components of the object do with the same events. Being a handler of every kind, it also makes its
// object the target of presses and drags that would otherwise go to an object above it.
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  // One listener: the event it waits for and what it calls.
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    Event<PointerEventData&> callback;
  };

  std::string TypeName() const override { return "EventTrigger"; }

  // Shared, so that the one who added an entry can remove exactly that one later, even from inside its own
  // call.
  std::vector<std::shared_ptr<Entry>> triggers;

  // A new entry for that event calling action, appended to the triggers; keep it to remove it.
  std::shared_ptr<Entry> AddListener(EventTriggerType eventID, std::function<void()> action);
  // Whether the entry was one of the triggers.
  bool RemoveEntry(const std::shared_ptr<Entry>& entry);

  void OnPointerEnter(PointerEventData& eventData) override { Raise(EventTriggerType::PointerEnter, eventData); }
  void OnPointerExit(PointerEventData& eventData) override { Raise(EventTriggerType::PointerExit, eventData); }
  void OnPointerDown(PointerEventData& eventData) override { Raise(EventTriggerType::PointerDown, eventData); }
  void OnPointerUp(PointerEventData& eventData) override { Raise(EventTriggerType::PointerUp, eventData); }
  void OnPointerClick(PointerEventData& eventData) override { Raise(EventTriggerType::PointerClick, eventData); }
  void OnBeginDrag(PointerEventData& eventData) override { Raise(EventTriggerType::BeginDrag, eventData); }
  void OnDrag(PointerEventData& eventData) override { Raise(EventTriggerType::Drag, eventData); }
  void OnEndDrag(PointerEventData& eventData) override { Raise(EventTriggerType::EndDrag, eventData); }

 private:
  void Raise(EventTriggerType eventID, PointerEventData& eventData);
};

}  // namespace engine
