#include "engine/ui/EventTrigger.h"

#include <algorithm>

namespace engine {

std::shared_ptr<EventTrigger::Entry> EventTrigger::AddListener(EventTriggerType eventID, std::function<void()> action) {
  auto entry = std::make_shared<Entry>();
  entry->eventID = eventID;
  entry->callback.Subscribe([action = std::move(action)](PointerEventData&) { action(); });
  triggers.push_back(entry);
  return entry;
}

bool EventTrigger::RemoveEntry(const std::shared_ptr<Entry>& entry) {
  const auto found = std::find(triggers.begin(), triggers.end(), entry);
  if (found == triggers.end()) return false;
  triggers.erase(found);
  return true;
}

void EventTrigger::Raise(EventTriggerType eventID, PointerEventData& eventData) {
  if (!IsActiveAndEnabled()) return;
  // A copy: a listener may add or remove entries (its own included) while it runs; one removed by an earlier
  // listener of this event is not called.
  const std::vector<std::shared_ptr<Entry>> entries = triggers;
  for (const std::shared_ptr<Entry>& entry : entries) {
    if (entry->eventID != eventID) continue;
    if (std::find(triggers.begin(), triggers.end(), entry) == triggers.end()) continue;
    entry->callback.Invoke(eventData);
  }
}

}  // namespace engine
