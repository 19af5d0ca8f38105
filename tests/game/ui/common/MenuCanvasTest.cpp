/*
 * Exercises the showing and hiding of menu screens and the look of a selectable button. A screen
 * counts as visible when its Canvas component is enabled, while input and alpha go through its
 * CanvasGroup, so the two can change independently. Screens and the button are built inactive,
 * configured, then activated, so that their settings are in place when they wake.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/common/MenuCanvas.h"
#include "game/ui/common/MenuCanvasesManager.h"
#include "game/ui/common/UIButton.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class MenuCanvasTest : public testing_support::HeadlessFixture {
 protected:
  game::MenuCanvas& Screen(engine::SceneObject* parent, bool ignoreVisibility) {
    // Created inactive so that IgnoreVisibility is set before the screen wakes.
    engine::SceneObject& object = Create("Screen", parent, false);
    object.AddComponent<engine::RectTransform>();
    object.AddComponent<engine::Canvas>();
    object.AddComponent<engine::CanvasGroup>();
    auto& screen = object.AddComponent<game::MenuCanvas>();
    screen.IgnoreVisibility = ignoreVisibility;
    object.SetActive(true);
    return screen;
  }
  static bool Shown(const game::MenuCanvas& screen) { return screen.GetComponent<engine::Canvas>()->Enabled(); }
  static engine::CanvasGroup& Group(const game::MenuCanvas& screen) {
    return *screen.GetComponent<engine::CanvasGroup>();
  }
};

// Every screen under the manager starts hidden; one that keeps its own visibility stays as authored, and
// still takes its input flag and alpha.
TEST_F(MenuCanvasTest, ScreensStartHiddenUnlessTheyKeepTheirOwnVisibility) {
  engine::SceneObject& root = Create("Menu Canvases");
  root.AddComponent<game::MenuCanvasesManager>();
  game::MenuCanvas& plain = Screen(&root, false);
  game::MenuCanvas& own = Screen(&root, true);
  // Both screens are children of the manager's object, and its hiding is checked after one frame.
  StepFrames(1);
  EXPECT_FALSE(Shown(plain));
  EXPECT_TRUE(Shown(own));

  plain.Display();
  // Hide has no effect on a screen that ignores visibility, so own stays enabled.
  own.Hide();
  EXPECT_TRUE(Shown(plain));
  EXPECT_TRUE(Shown(own));
  own.SetInteractable(false);
  own.SetAlpha(0.25f);
  EXPECT_FALSE(Group(own).interactable);
  EXPECT_FLOAT_EQ(Group(own).alpha, 0.25f);
}

TEST_F(MenuCanvasTest, ExitCanvasWithoutItsInteractableOnlyWarns) {
  game::MenuCanvas& screen = Screen(nullptr, false);
  screen.ExitCanvas();
  // The screen has no parent, so the logged path is just /Screen.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "/Screen: MenuCanvas has no interactable to leave"));
}

TEST_F(MenuCanvasTest, UIButtonShowsItsSelectionAndGreysItsLabelWhenDisabled) {
  engine::SceneObject& object = Create("Choice", nullptr, false);
  object.AddComponent<engine::RectTransform>();
  auto& image = object.AddComponent<engine::Image>();
  auto& button = object.AddComponent<engine::Button>();
  engine::SceneObject& labelObject = Create("Label", &object);
  labelObject.AddComponent<engine::RectTransform>();
  auto& label = labelObject.AddComponent<engine::Text>();
  engine::Sprite plainIcon, chosenIcon;
  auto& choice = object.AddComponent<game::UIButton>();
  choice.buttonImg = &image;
  choice.label = &label;
  choice.defaultIcon = &plainIcon;
  choice.selectedIcon = &chosenIcon;
  choice.defaultFontColor = engine::Color(0.2f, 0.2f, 0.2f, 1.0f);
  choice.selectedFontColor = engine::Color(1.0f, 0.8f, 0.1f, 1.0f);
  // Waking applies the unselected look at once, with no frame stepped: the default icon and the
  // default font colour.
  object.SetActive(true);
  EXPECT_EQ(image.sprite.Get(), &plainIcon);
  EXPECT_EQ(label.GetColor(), choice.defaultFontColor);

  choice.SetSelected(true);
  EXPECT_EQ(image.sprite.Get(), &chosenIcon);
  EXPECT_EQ(label.GetColor(), choice.selectedFontColor);
  choice.SetSelected(false);
  EXPECT_EQ(image.sprite.Get(), &plainIcon);

  choice.SetInteractable(false);
  EXPECT_FALSE(button.interactable);
  // The grey comes from the Button's own disabledColor, not from a colour of the UIButton.
  EXPECT_EQ(label.GetColor(), button.disabledColor);
  choice.SetInteractable(true);
  EXPECT_TRUE(button.interactable);
  // Enabling again brings back the colour of the unselected state, as SetSelected(false) was the
  // last selection made.
  EXPECT_EQ(label.GetColor(), choice.defaultFontColor);
}

}  // namespace
