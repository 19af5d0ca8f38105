#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/InputTypes.h"

namespace engine {

// Thresholds of the touch gestures. Distances are millimetres on the screen, so a finger's jitter counts the
// same on a phone and on a desktop monitor; times are real seconds.
struct GestureSettings {
  // A press released within this time, having stayed within tapMaxDistanceMm of where it began, is a tap.
  float tapMaxSeconds = 0.5f;
  float tapMaxDistanceMm = 2.0f;
  // A tap released within this time of the previous tap's release and this near it is a double tap.
  float doubleTapSeconds = 0.3f;
  float doubleTapMaxDistanceMm = 12.0f;
  // A press held still this long is a long tap, reported once while the finger is still down.
  float longTapSeconds = 0.7f;
  // Zoom change for one notch of the mouse wheel (away from the user zooms in).
  float wheelZoomPerNotch = 0.1f;
};

enum class Gesture : uint8_t {
  None,   // nothing touches
  Press,  // fingers down that have not moved beyond the tap distance (a tap or a long tap in the making, or a hold)
  Drag,   // one finger (or the mouse's left button) moving
  Pinch,  // two or more fingers
};

struct TapEvent {
  Vector2 position{0.0f};  // drawable pixels, origin bottom left
  bool isDoubleTap = false;
  bool isLongTap = false;
};

// What one frame of touches amounted to.
struct GestureFrame {
  std::vector<TapEvent> taps;
  Vector2 drag{0.0f};  // pixels the dragging finger moved this frame
  float zoom = 0.0f;   // relative change of the two fingers' spread this frame, plus the wheel; > 0 zooms in
};

// Classifies the touches of each frame (the mouse's left button arrives as a touch too) into taps, double
// taps, long taps, drags and pinches. Pure: fed the touches, the wheel and the frame time, it keeps its own
// clock, so scripted streams test it exactly.
//
// Rules:
// - A finger is a tap candidate from its press until it moves beyond the tap distance from where it began
//   (it becomes a drag), is held past the tap time, is canceled, or another finger comes down while it is
//   held. A candidate released in time is a tap; one held still to the long-tap time is a long tap.
// - Two fingers down together are a pinch, never taps: when a finger comes down, every other finger held
//   loses its candidacy, and the new one is a candidate only if none of the others still was one. So a tap
//   beside a finger that is already dragging or holding still counts, two quick fingers do not.
// - A drag reports the dragging finger's movement while it is the only finger down, including the distance
//   it travelled before it passed the tap distance, so the drags of one stroke add up to the whole stroke.
// - A pinch reports the relative change of the spread between the two lowest-numbered fingers down.
class GestureRecognizer {
 public:
  GestureRecognizer() = default;

  // pixelsPerMillimetre converts the settings' distances to the touches' pixels; non-positive keeps the
  // previous scale.
  void Configure(const GestureSettings& settings, float pixelsPerMillimetre);
  const GestureSettings& Settings() const { return settings; }
  float PixelsPerMillimetre() const { return pixelsPerMm; }

  // One frame: that frame's touches, the wheel's notches (y > 0 away from the user) and the real time since
  // the previous frame.
  const GestureFrame& Update(const std::vector<Touch>& touches, Vector2 scroll, float deltaSeconds);

  const GestureFrame& LastFrame() const { return frame; }
  Gesture Current() const { return current; }
  int FingersDown() const { return fingersDown; }
  // Forgets every finger and the pending double tap (the controller was disabled, focus was lost).
  void Reset();

 private:
  struct Finger {
    int fingerId = 0;
    Vector2 start{0.0f};
    float heldSeconds = 0.0f;
    bool candidate = true;  // may still become a tap or a long tap
    bool dragging = false;
    bool dragStarted = false;  // passed the tap distance this frame
    bool downNow = false;      // held in this frame's touches (not ended or canceled)
  };

  Finger* Find(int fingerId);
  void Begin(const Touch& touch);
  void Follow(Finger& finger, const Touch& touch, float deltaSeconds);
  void ReportTap(Vector2 position, bool longTap);
  void TrackDrag(const std::vector<Touch>& touches);
  void TrackPinch(const std::vector<Touch>& touches);
  bool IsFresh(const Finger& finger) const;

  GestureSettings settings;
  float pixelsPerMm = 96.0f / 25.4f;
  float clock = 0.0f;
  std::vector<Finger> fingers;
  GestureFrame frame;
  Gesture current = Gesture::None;
  int fingersDown = 0;

  // The last single tap, waiting for a second one.
  bool tapArmed = false;
  float lastTapTime = 0.0f;
  Vector2 lastTapPosition{0.0f};

  // The pinch pair and its spread last frame.
  int pinchA = -1;
  int pinchB = -1;
  float lastSpread = 0.0f;
};

}  // namespace engine
