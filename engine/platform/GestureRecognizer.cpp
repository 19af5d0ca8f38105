#include "engine/platform/GestureRecognizer.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace engine {
namespace {

// Below this spread in pixels two fingers are on top of each other and their ratio means nothing.
constexpr float MIN_PINCH_SPREAD = 1.0f;

bool IsDown(const Touch& touch) { return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled; }

}  // namespace

void GestureRecognizer::Configure(const GestureSettings& newSettings, float pixelsPerMillimetre) {
  settings = newSettings;
  if (pixelsPerMillimetre > 0.0f) pixelsPerMm = pixelsPerMillimetre;
}

void GestureRecognizer::Reset() {
  fingers.clear();
  frame = {};
  current = Gesture::None;
  fingersDown = 0;
  tapArmed = false;
  pinchA = pinchB = -1;
  lastSpread = 0.0f;
}

GestureRecognizer::Finger* GestureRecognizer::Find(int fingerId) {
  for (Finger& finger : fingers)
    if (finger.fingerId == fingerId) return &finger;
  return nullptr;
}

bool GestureRecognizer::IsFresh(const Finger& finger) const {
  return finger.downNow && finger.candidate && finger.heldSeconds <= settings.tapMaxSeconds;
}

const GestureFrame& GestureRecognizer::Update(const std::vector<Touch>& touches, Vector2 scroll, float deltaSeconds) {
  frame = {};
  const float dt = std::max(deltaSeconds, 0.0f);
  clock += dt;

  // Which known fingers are still held, before new ones judge their neighbours.
  for (Finger& finger : fingers) finger.downNow = false;
  for (const Touch& touch : touches) {
    if (touch.phase == TouchPhase::Began) continue;
    Finger* finger = Find(touch.fingerId);
    if (!finger) {
      // Down before this recognizer saw it begin (enabled mid-touch, or reset): never a tap.
      fingers.push_back({touch.fingerId, touch.position, 0.0f, false, false, false, false});
      finger = &fingers.back();
    }
    finger->downNow = IsDown(touch);
  }
  for (const Touch& touch : touches)
    if (touch.phase == TouchPhase::Began) Begin(touch);

  for (const Touch& touch : touches) {
    Finger* finger = Find(touch.fingerId);
    if (touch.phase == TouchPhase::Canceled) {
      finger->candidate = false;
      continue;
    }
    Follow(*finger, touch, touch.phase == TouchPhase::Began ? 0.0f : dt);
    if (touch.phase == TouchPhase::Ended && finger->candidate && finger->heldSeconds <= settings.tapMaxSeconds)
      ReportTap(touch.position, false);
  }

  TrackDrag(touches);
  TrackPinch(touches);
  frame.zoom += scroll.y * settings.wheelZoomPerNotch;

  fingersDown = static_cast<int>(std::count_if(touches.begin(), touches.end(), IsDown));
  const bool anyDragging =
      std::any_of(fingers.begin(), fingers.end(), [](const Finger& f) { return f.downNow && f.dragging; });
  current = fingersDown >= 2   ? Gesture::Pinch
            : anyDragging      ? Gesture::Drag
            : fingersDown == 1 ? Gesture::Press
                               : Gesture::None;

  std::erase_if(fingers, [](const Finger& finger) { return !finger.downNow; });
  return frame;
}

void GestureRecognizer::Begin(const Touch& touch) {
  bool othersFresh = false;
  for (Finger& other : fingers) {
    if (!other.downNow) continue;
    othersFresh = othersFresh || IsFresh(other);
    other.candidate = false;
  }
  Finger finger;
  finger.fingerId = touch.fingerId;
  // The touch may have moved (or even lifted) within the frame it began: it began where the movement started.
  finger.start = touch.position - touch.deltaPosition;
  finger.candidate = !othersFresh;
  finger.downNow = IsDown(touch);
  if (Finger* stale = Find(touch.fingerId)) *stale = finger;
  else fingers.push_back(finger);
}

void GestureRecognizer::Follow(Finger& finger, const Touch& touch, float deltaSeconds) {
  finger.heldSeconds += deltaSeconds;
  finger.dragStarted = false;
  const float tapDistance = settings.tapMaxDistanceMm * pixelsPerMm;
  if (!finger.dragging && glm::length(touch.position - finger.start) > tapDistance) {
    finger.dragging = true;
    finger.dragStarted = true;
    finger.candidate = false;
  }
  if (finger.candidate && finger.heldSeconds >= settings.longTapSeconds) {
    finger.candidate = false;
    ReportTap(touch.position, true);
  }
}

void GestureRecognizer::ReportTap(Vector2 position, bool longTap) {
  TapEvent tap;
  tap.position = position;
  tap.isLongTap = longTap;
  if (longTap) {
    tapArmed = false;
  } else {
    const float doubleDistance = settings.doubleTapMaxDistanceMm * pixelsPerMm;
    tap.isDoubleTap = tapArmed && clock - lastTapTime <= settings.doubleTapSeconds &&
                      glm::length(position - lastTapPosition) <= doubleDistance;
    // A double tap closes the pair: a third quick tap starts a new one.
    tapArmed = !tap.isDoubleTap;
    lastTapTime = clock;
    lastTapPosition = position;
  }
  frame.taps.push_back(tap);
}

void GestureRecognizer::TrackDrag(const std::vector<Touch>& touches) {
  // Only a lone finger drags; its last movement on the frame it lifts still counts.
  const Touch* lone = nullptr;
  int live = 0;
  for (const Touch& touch : touches) {
    if (touch.phase == TouchPhase::Canceled) continue;
    ++live;
    lone = &touch;
  }
  if (live != 1) return;
  const Finger* finger = Find(lone->fingerId);
  if (!finger || !finger->dragging) return;
  frame.drag = finger->dragStarted ? lone->position - finger->start : lone->deltaPosition;
}

void GestureRecognizer::TrackPinch(const std::vector<Touch>& touches) {
  const Touch* first = nullptr;
  const Touch* second = nullptr;
  for (const Touch& touch : touches) {
    if (!IsDown(touch)) continue;
    if (!first || touch.fingerId < first->fingerId) {
      second = first;
      first = &touch;
    } else if (!second || touch.fingerId < second->fingerId) {
      second = &touch;
    }
  }
  if (!second) {
    pinchA = pinchB = -1;
    return;
  }
  const float spread = glm::length(first->position - second->position);
  const bool samePair = first->fingerId == pinchA && second->fingerId == pinchB;
  if (samePair && lastSpread >= MIN_PINCH_SPREAD && spread >= MIN_PINCH_SPREAD)
    frame.zoom += spread / lastSpread - 1.0f;
  // A new pair starts from its own spread: no jump when a finger joins or leaves.
  pinchA = first->fingerId;
  pinchB = second->fingerId;
  lastSpread = spread;
}

}  // namespace engine
