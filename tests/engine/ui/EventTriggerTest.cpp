/*
 * Taps a button that also carries an event trigger and records the calls in one shared list, so
 * the order between listeners and the button's click can be checked. Entries are added and removed
 * both between taps and from inside a running listener.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "tests/engine/ui/UiTestScene.h"

namespace engine {
namespace {

class EventTriggerTest : public ui_testing::UiTestScene {
 protected:
  void SetUp() override {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& image = AddImage(canvas.GetSceneObject(), "Control", {100, 100});
    button = &image.GetSceneObject().AddComponent<Button>();
    // The click goes to the same list as the trigger's calls.
    button->onClick.Subscribe([this] { calls.push_back("click"); });
    trigger = &image.GetSceneObject().AddComponent<EventTrigger>();
  }

  static constexpr Vector2 CENTRE{640.0f, 360.0f};
  Button* button = nullptr;
  EventTrigger* trigger = nullptr;
  std::vector<std::string> calls;
};

TEST_F(EventTriggerTest, ListenersAddedAtRunTimeHearTheirEventBesideTheObjectsOwnHandlers) {
  // The returned entry is the handle needed to remove this listener later.
  const auto down = trigger->AddListener(EventTriggerType::PointerDown, [this] { calls.push_back("down"); });
  trigger->AddListener(EventTriggerType::PointerUp, [this] { calls.push_back("up"); });
  Tap(CENTRE);
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "click"}));

  calls.clear();
  EXPECT_TRUE(trigger->RemoveEntry(down));
  // Removing an entry that is already gone reports false and changes nothing.
  EXPECT_FALSE(trigger->RemoveEntry(down));
  Tap(CENTRE);
  EXPECT_EQ(calls, (std::vector<std::string>{"up", "click"}));
  EXPECT_EQ(trigger->triggers.size(), 1u);

  // A disabled trigger calls nobody; the button still works.
  calls.clear();
  trigger->SetEnabled(false);
  Tap(CENTRE);
  EXPECT_EQ(calls, (std::vector<std::string>{"click"}));
}

TEST_F(EventTriggerTest, AListenerMayRemoveEntriesAndAddOthersWhileItRuns) {
  // Declared ahead of the listeners because the first one captures both by reference; they are
  // filled in before the tap that runs it.
  std::shared_ptr<EventTrigger::Entry> first;
  std::shared_ptr<EventTrigger::Entry> second;
  first = trigger->AddListener(EventTriggerType::PointerDown, [&] {
    calls.push_back("first");
    trigger->RemoveEntry(first);
    trigger->RemoveEntry(second);
    trigger->AddListener(EventTriggerType::PointerDown, [&] { calls.push_back("added"); });
  });
  second = trigger->AddListener(EventTriggerType::PointerDown, [&] { calls.push_back("second"); });
  Tap(CENTRE);
  // The one it removed is not called any more, the one it added only from the next press.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "click"}));
  calls.clear();
  Tap(CENTRE);
  // The first listener removed itself too, so only the one it added is left.
  EXPECT_EQ(calls, (std::vector<std::string>{"added", "click"}));
}

}  // namespace
}  // namespace engine
