/*
 * Lets tests build canvases in code, lay them out and send touches to an event system owned by the
 * fixture, without adding a UiSystem. Elements are created under a canvas or another element, and
 * AddImage builds on AddElement. Tap goes through Touches, which refreshes the layout before the
 * events are processed, so hits are judged against current rects.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/InputTypes.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessFixture.h"

namespace ui_testing {

// A headless engine with helpers to build canvases in code and to feed touches to an event system.
class UiTestScene : public testing_support::HeadlessFixture {
 protected:
  void TearDown() override {
    HeadlessFixture::TearDown();
    // Screen size and safe-area insets are static state that outlives the fixture, so a test's
    // changes would otherwise leak into the next one.
    engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
    engine::CanvasScaler::SetSafeAreaInsets({});
  }

  engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    engine::SceneObject& object = Create(name);
    object.AddComponent<engine::RectTransform>();
    auto& canvas = object.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
  }

  // With equal anchors sizeDelta is the element's size; with anchors (0, 0) and (1, 1) a zero
  // sizeDelta fills the parent.
  engine::RectTransform& AddElement(engine::SceneObject& parent, const std::string& name, engine::Vector2 anchorMin,
                                    engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 sizeDelta,
                                    engine::Vector2 anchoredPosition = engine::Vector2(0.0f)) {
    engine::SceneObject& object = Create(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.sizeDelta = sizeDelta;
    rect.anchoredPosition = anchoredPosition;
    return rect;
  }

  // A centred square image of the given size and position (from the parent's centre).
  engine::Image& AddImage(engine::SceneObject& parent, const std::string& name, engine::Vector2 size,
                          engine::Vector2 position = engine::Vector2(0.0f)) {
    engine::RectTransform& rect =
        AddElement(parent, name, engine::Vector2(0.5f), engine::Vector2(0.5f), engine::Vector2(0.5f), size, position);
    return rect.GetSceneObject().AddComponent<engine::Image>();
  }

  // The size goes straight to the root canvases and leaves Screen's own size unchanged.
  void Layout(engine::Vector2 screen = engine::Vector2(1280.0f, 720.0f)) {
    for (engine::Canvas* canvas : engine::Canvas::RootCanvasesInOrder()) canvas->UpdateLayout(screen);
  }

  // One frame of touches: lays out, then processes them.
  void Touches(const std::vector<engine::Touch>& touches) {
    // Uses the default size, replacing any layout made at another one, so touch positions must be
    // pixels of a 1280 × 720 screen.
    Layout();
    events.Process(touches);
  }
  static engine::Touch At(int finger, engine::Vector2 position, engine::TouchPhase phase) {
    engine::Touch touch;
    touch.fingerId = finger;
    touch.position = position;
    touch.phase = phase;
    return touch;
  }
  // Down and up at one point, in two frames.
  void Tap(engine::Vector2 position, int finger = 0) {
    // Both touches carry the same finger id, which ties the release to its press.
    Touches({At(finger, position, engine::TouchPhase::Began)});
    Touches({At(finger, position, engine::TouchPhase::Ended)});
  }

  // Kept for the whole test, so a press from one Touches call is still known when the next brings
  // its release.
  engine::EventSystem events;
};

}  // namespace ui_testing
