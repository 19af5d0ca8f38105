#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
namespace {
EventSystem*& CurrentSlot() {
  static EventSystem* current = nullptr;
  return current;
}

// Components of the object that take event I: a behaviour only while it is active and enabled.
template <class I>
std::vector<I*> HandlersOn(const SceneObject& object) {
  std::vector<I*> found;
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return found;
  for (const auto& component : object.Components()) {
    if (component->IsRemoved()) continue;
    I* handler = dynamic_cast<I*>(component.get());
    if (!handler) continue;
    if (const auto* behaviour = dynamic_cast<const Behaviour*>(component.get()); behaviour && !behaviour->Enabled())
      continue;
    found.push_back(handler);
  }
  return found;
}

// The first object from start upward with a handler for I.
template <class I>
SceneObject* HandlerObject(SceneObject* start) {
  for (SceneObject* object = start; object; object = object->Parent())
    if (!HandlersOn<I>(*object).empty()) return object;
  return nullptr;
}

// Raises I's event on every handler of the object; handlers may deactivate or destroy things as they run.
template <class I, class Call>
bool Execute(const Ref<SceneObject>& target, Call call) {
  SceneObject* object = target.Get();
  if (!object) return false;
  const std::vector<I*> handlers = HandlersOn<I>(*object);
  for (I* handler : handlers) {
    if (!target.Get()) break;
    call(*handler);
  }
  return !handlers.empty();
}

std::vector<SceneObject*> Chain(SceneObject* object) {
  std::vector<SceneObject*> chain;
  for (; object; object = object->Parent()) chain.push_back(object);
  return chain;
}
}  // namespace

EventSystem::EventSystem() : previous(CurrentSlot()) { CurrentSlot() = this; }

EventSystem::~EventSystem() {
  if (CurrentSlot() == this) CurrentSlot() = previous;
}

EventSystem* EventSystem::Current() { return CurrentSlot(); }

std::vector<UiRaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const {
  std::vector<UiRaycastResult> hits;
  const std::vector<Canvas*> canvases = Canvas::RootCanvasesInOrder();
  // Each canvas's targets, topmost first.
  auto eachTarget = [&canvases](bool worldSpace, const auto& visit) {
    for (size_t c = canvases.size(); c-- > 0;) {
      if (canvases[c]->IsWorldSpace() != worldSpace) continue;
      const std::vector<CanvasElement>& elements = canvases[c]->Elements();
      for (size_t e = elements.size(); e-- > 0;) {
        const CanvasElement& element = elements[e];
        Graphic* graphic = element.graphic.Get();
        if (graphic && element.blocksRaycasts && graphic->raycastTarget && graphic->IsActiveAndEnabled())
          visit(*graphic, static_cast<int>(c));
      }
    }
  };
  eachTarget(false, [&](Graphic& graphic, int order) {
    if (graphic.HitTest(screenPoint)) hits.push_back({&graphic, &graphic.GetSceneObject(), order});
  });

  // World-space canvases lie under every screen canvas, met by the main camera's ray, nearest first. What
  // stands in front of them in the scene does not stop the ray.
  const Camera* camera = Camera::Main();
  if (!camera) return hits;
  const CameraRay ray = camera->ScreenPointToRay(screenPoint);
  std::vector<UiRaycastResult> worldHits;
  std::map<int, float> canvasDistance;  // by canvas order: its nearest hit
  eachTarget(true, [&](Graphic& graphic, int order) {
    float distance = 0.0f;
    if (!camera->DrawsLayer(graphic.GetSceneObject().Layer()) ||
        !graphic.HitTestRay(ray.origin, ray.direction, distance))
      return;
    worldHits.push_back({&graphic, &graphic.GetSceneObject(), order});
    const auto [entry, added] = canvasDistance.emplace(order, distance);
    if (!added) entry->second = std::min(entry->second, distance);
  });
  // Nearer canvases first; the elements of one canvas stay topmost first.
  std::stable_sort(worldHits.begin(), worldHits.end(),
                   [&canvasDistance](const UiRaycastResult& a, const UiRaycastResult& b) {
                     return canvasDistance[a.canvasOrder] < canvasDistance[b.canvasOrder];
                   });
  hits.insert(hits.end(), worldHits.begin(), worldHits.end());
  return hits;
}

SceneObject* EventSystem::Raycast(const Vector2& screenPoint) const {
  const std::vector<UiRaycastResult> hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : hits.front().object;
}

void EventSystem::Process(const std::vector<Touch>& touches) {
  // Pointers that ended last frame are gone now.
  for (auto it = pointers.begin(); it != pointers.end();) it = it->second.ended ? pointers.erase(it) : std::next(it);

  // A pointer no touch reports any more was lost (the input source changed, focus went): cancel it.
  for (auto& [id, state] : pointers) {
    const bool present =
        std::any_of(touches.begin(), touches.end(), [id = id](const Touch& t) { return t.fingerId == id; });
    if (!present && !state.ended) Release(state, true);
  }

  for (const Touch& touch : touches) {
    auto found = pointers.find(touch.fingerId);
    if (found == pointers.end()) {
      // A touch already moving when first seen (the event system came later) still starts a press here.
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
      found = pointers.emplace(touch.fingerId, PointerState{}).first;
      PointerState& fresh = found->second;
      fresh.data.pointerId = touch.fingerId;
      fresh.data.position = touch.position;
      fresh.data.pressPosition = touch.position;
      Press(fresh);
      if (touch.phase == TouchPhase::Began) continue;
    }
    PointerState& state = found->second;
    if (state.ended) continue;
    state.data.delta = touch.position - state.data.position;
    state.data.position = touch.position;
    Move(state);
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
      Release(state, touch.phase == TouchPhase::Canceled);
  }
}

void EventSystem::Press(PointerState& state) {
  PointerEventData& data = state.data;
  SceneObject* hit = Raycast(data.position);
  data.pointerCurrentRaycast = hit;
  state.pressOverUi = hit != nullptr;
  data.delta = Vector2(0.0f);
  data.eligibleForClick = true;
  data.dragging = false;
  data.used = false;
  EnterExit(state, hit);

  SceneObject* pressTarget = HandlerObject<IPointerDownHandler>(hit);
  if (pressTarget) Execute<IPointerDownHandler>(pressTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  else pressTarget = HandlerObject<IPointerClickHandler>(hit);
  data.pointerPress = pressTarget;
  data.rawPointerPress = hit;
  data.pointerDrag = HandlerObject<IDragHandler>(hit);
}

void EventSystem::Move(PointerState& state) {
  PointerEventData& data = state.data;
  SceneObject* hit = Raycast(data.position);
  data.pointerCurrentRaycast = hit;
  EnterExit(state, hit);
  if (!data.pointerDrag) return;
  if (!data.dragging) {
    const Vector2 moved = data.position - data.pressPosition;
    if (glm::dot(moved, moved) < dragThreshold * dragThreshold) return;
    data.dragging = true;
    data.eligibleForClick = false;
    Execute<IBeginDragHandler>(data.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    // The press belongs to the drag now: what was pressed is released, without a click.
    if (data.pointerPress && data.pointerPress != data.pointerDrag) {
      Execute<IPointerUpHandler>(data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
      data.pointerPress.Reset();
    }
  }
  if (data.dragging && data.delta != Vector2(0.0f))
    Execute<IDragHandler>(data.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::Release(PointerState& state, bool canceled) {
  PointerEventData& data = state.data;
  state.ended = true;
  SceneObject* hit = canceled ? nullptr : Raycast(data.position);
  data.pointerCurrentRaycast = hit;
  if (data.pointerPress) {
    const Ref<SceneObject> pressed = data.pointerPress;
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A click: released over the object that took the press (or something inside it that has no click
    // handler of its own), with no drag in between.
    if (!canceled && data.eligibleForClick && pressed.Get() &&
        HandlerObject<IPointerClickHandler>(hit) == pressed.Get())
      Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (data.dragging && data.pointerDrag)
    Execute<IEndDragHandler>(data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  data.pointerPress.Reset();
  data.pointerDrag.Reset();
  data.dragging = false;
  data.eligibleForClick = false;
  // A lifted finger is over nothing any more.
  EnterExit(state, nullptr);
  // It still answers "over the interface" for the rest of this frame.
  data.pointerCurrentRaycast = hit;
}

void EventSystem::EnterExit(PointerState& state, SceneObject* newTarget) {
  PointerEventData& data = state.data;
  SceneObject* oldTarget = data.pointerEnter.Get();
  if (oldTarget == newTarget) return;
  const std::vector<SceneObject*> oldChain = Chain(oldTarget);
  const std::vector<SceneObject*> newChain = Chain(newTarget);
  auto contains = [](const std::vector<SceneObject*>& chain, SceneObject* object) {
    return std::find(chain.begin(), chain.end(), object) != chain.end();
  };
  // Refs: an exit handler may destroy what follows in the chain.
  std::vector<Ref<SceneObject>> exits;
  std::vector<Ref<SceneObject>> enters;
  for (SceneObject* object : oldChain)
    if (!contains(newChain, object)) exits.emplace_back(object);
  for (SceneObject* object : newChain)
    if (!contains(oldChain, object)) enters.emplace_back(object);
  data.pointerEnter = newTarget;
  for (const Ref<SceneObject>& object : exits)
    Execute<IPointerExitHandler>(object, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  for (auto it = enters.rbegin(); it != enters.rend(); ++it)
    Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
  auto found = pointers.find(pointerId);
  return found != pointers.end() && found->second.data.pointerCurrentRaycast.Get() != nullptr;
}

bool EventSystem::IsPointerOverUi() const {
  for (const auto& [id, state] : pointers)
    if (state.data.pointerCurrentRaycast.Get()) return true;
  return false;
}

bool EventSystem::PressStartedOverUi(int pointerId) const {
  auto found = pointers.find(pointerId);
  return found != pointers.end() && found->second.pressOverUi;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
  auto found = pointers.find(pointerId);
  return found == pointers.end() ? nullptr : &found->second.data;
}

}  // namespace engine
