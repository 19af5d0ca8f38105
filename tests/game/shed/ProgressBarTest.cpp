/*
 * Checks how the shed's stat bar turns a value into a fill amount, a cap position and a choice of
 * sprites. The fixture instantiates the bar's prefab under a canvas, and each test drives the bar
 * directly and reads the result back from its parts. Cap positions depend on the bar's width, so
 * tests that check them must run a layout pass first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/shed/ProgressBar.h"
#include "tests/game/shed/BuildFixture.h"

namespace {

using game::ProgressBar;

// The shipped stat bar on a bare 1920 x 1080 canvas, with the gameplay configuration in place.
class ProgressBarTest : public shed_test::BuildFixture {
 protected:
  void SetUp() override {
    BuildFixture::SetUp();
    // A failed ASSERT only returns from the function it is in, so a failure in the base set-up has
    // to be caught here.
    if (HasFatalFailure()) return;
    StartDataManager();
    engine::SceneObject& root = Create("Canvas");
    root.AddComponent<engine::RectTransform>();
    canvas = &root.AddComponent<engine::Canvas>();
    const auto* prefab = registry.Load<engine::Prefab>("prefabs/shed/ProgressBar");
    ASSERT_NE(prefab, nullptr);
    engine::SceneObject* object = engine::Instantiate(*prefab, &root);
    ASSERT_NE(object, nullptr);
    bar = object->GetComponent<ProgressBar>();
    ASSERT_NE(bar, nullptr);
    // The helpers below dereference both references without a check of their own.
    ASSERT_NE(bar->fill.Get(), nullptr);
    ASSERT_NE(bar->capRect.Get(), nullptr);
  }
  void Layout() { canvas->UpdateLayout(engine::Vector2(1920.0f, 1080.0f)); }
  float Width() const { return bar->GetComponent<engine::RectTransform>()->Size().x; }
  float Fill() const { return bar->fill->GetFillAmount(); }
  float CapX() const { return bar->capRect->anchoredPosition.x; }

  engine::Canvas* canvas = nullptr;
  ProgressBar* bar = nullptr;
};

TEST_F(ProgressBarTest, ShowsTheValueBetweenTheBoundsOfAllBuildsWithinItsVisualRange) {
  Layout();
  // With a zero width the expected cap position would be 0 for every fill, and the cap checks
  // would prove nothing.
  ASSERT_GT(Width(), 0.0f);
  float value = 0.0f;
  // Captured by reference, so each case only assigns `value` before refreshing.
  bar->getValueCallback = [&value](const game::SO_BicycleConfiguration&) { return value; };
  bar->visualMin = 0.4f;
  bar->visualMax = 0.9f;
  const struct {
    float min, max, value, fill;
  } cases[] = {
      {2.0f, 6.0f, 2.0f, 0.4f},
      {2.0f, 6.0f, 6.0f, 0.9f},
      {2.0f, 6.0f, 4.0f, 0.65f},
      {2.0f, 6.0f, 9.0f, 0.9f},
      {2.0f, 6.0f, -1.0f, 0.4f},
      // The same value for every build: nothing to compare, so the smallest fill.
      {3.0f, 3.0f, 3.0f, 0.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << ": " << c.value);
    bar->valueMin = c.min;
    bar->valueMax = c.max;
    value = c.value;
    bar->RefreshValue();
    // For 4 in 2..6 the share is 0.5, giving 0.4 + 0.5 * (0.9 - 0.4) = 0.65; 9 and -1 are held to
    // the ends.
    EXPECT_NEAR(Fill(), c.fill, 1e-5f);
    EXPECT_NEAR(CapX(), Width() * c.fill, 1e-3f);
  }
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ProgressBarTest, WithoutACallbackItLogsAndKeepsItsFill) {
  bar->SetValue(0.3f);
  bar->RefreshValue();
  EXPECT_FLOAT_EQ(Fill(), 0.3f);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"ProgressBar attempts to refresh its value without a 'getValue' callback."});
}

TEST_F(ProgressBarTest, NeighbouringBarsTakeNeighbouringDrawnVariants) {
  ASSERT_EQ(bar->borders.size(), 3u);
  ASSERT_EQ(bar->fills.size(), 3u);
  // Seven indices pass the three variants twice and wrap again: index 6 takes element 0.
  for (int index = 0; index < 7; ++index) {
    bar->Init(index);
    EXPECT_EQ(bar->barIndex, index);
    EXPECT_EQ(bar->border->sprite.Get(), bar->borders[index % 3].Get());
    EXPECT_EQ(bar->fill->sprite.Get(), bar->fills[index % 3].Get());
    bool known = false;
    for (const auto& cap : bar->caps) known = known || cap.Get() == bar->cap->sprite.Get();
    EXPECT_TRUE(known);
  }
  // In C++ -1 % 3 is -1, so a plain remainder would index before the list.
  EXPECT_EQ(ProgressBar::GetWrappedElement(std::vector<int>{4, 5, 6}, -1), 6);
  // An empty list has nothing to give.
  EXPECT_EQ(ProgressBar::GetWrappedElement(std::vector<engine::Ref<engine::Sprite>>{}, 2).Get(), nullptr);
}

TEST_F(ProgressBarTest, TheCapFollowsTheFillWhenTheBarIsLaidOutAfterItWasSet) {
  // Set before the bar's first layout, as the bench does right after creating its bars.
  bar->SetValue(0.5f);
  Layout();
  StepFrames(1);
  EXPECT_NEAR(CapX(), Width() * 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(bar->capPosition.x, CapX());
}

}  // namespace
