/*
 * Tests the flight screen from the start of an attempt to its end screens: what shows in flight,
 * what a landing, crash or unlock brings up after its wait, and how reset, restart and the
 * on-screen controls behave. Many tests raise the events of a real attempt through Land and
 * CrashAndGetUp, let time pass and read widgets by their path. The canvas has to hide the
 * in-flight elements at once, wait in game time, then show the reward or the landed screen; a
 * reset withdraws what is pending. Titles and part names are compared by entry key, which needs no
 * string tables.
 */
#include <fmt/format.h>

#include <tuple>

#include "engine/platform/Input.h"
#include "engine/platform/InputState.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/core/Constants.h"
#include "game/progress/DataManager.h"
#include "game/progress/PrefsManager.h"
#include "game/rider/BicycleRider.h"
#include "game/rider/CrashDamageManager.h"
#include "game/tutorial/TutorialObject.h"
#include "game/ui/common/LocalizedText.h"
#include "tests/game/ui/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

using game::SO_BicycleComponent;

constexpr const char* PANEL = "LandedScreen/Panel/";

class GameplayCanvasTest : public GameplayFixture {
 protected:
  SO_BicycleComponent* Component(SO_BicycleComponent::Kind kind, const char* id) const {
    return game::DataManager::Instance()->ComponentsCatalog->Find(kind, id);
  }
  // Reports a landing without flying one. The first two arguments are the flight time and the
  // distance, which the landed screen later shows as "00:12.500" and " 87.65m"; completed marks
  // the landing that finishes the game.
  void Land(bool record, SO_BicycleComponent* unlocked = nullptr, bool completed = false) {
    records->TriggerOnBicycleLanded(12.5f, 87.654f, engine::Vector3(0.0f), record, unlocked, completed);
  }
  // Raises the two events in the order of a real crash: the first hides the in-flight elements,
  // and the get-up starts the wait for the crashed screen. No time passes between them here.
  void CrashAndGetUp() {
    bike->onAttemptCrashed.Invoke();
    bike->Rider()->onRiderGetUp.Invoke();
  }
  // True only if all three parts show, so EXPECT_FALSE on it proves just that at least one is
  // hidden.
  bool InFlightUiShown() const { return Active("Safe/Controls") && Active("Safe/Minimap") && Active("Safe/EnergyBar"); }
  // Kept apart from InFlightUiShown because an ordinary landing hides those elements but leaves
  // Home and Restart up.
  bool NavigationShown() const { return Active("Safe/Home") && Active("Safe/Restart"); }
  std::string TitleKey() const {
    return Get<game::LocalizedText>(std::string(PANEL) + "Title").localizedString.Entry();
  }
  const engine::Text& PanelText(const std::string& path) const { return Get<engine::Text>(PANEL + path); }
  // Reads the button's own active flag, which does not depend on whether the panel above it is
  // shown.
  bool ButtonShown(const char* name) const { return Object(std::string(PANEL) + "Buttons/" + name).ActiveSelf(); }
};

// The landed and crashed forms start with a space, the record form does not. For 87.654 the value
// is rounded to 87.65, giving " 87.65m", the same inside strike-through tags for a crash, and
// "87.65m" for the record.
TEST(GameplayDistanceFormatTest, DistancesShowTwoDecimalsAndTheirSignAndACrashStrikesThemThrough) {
  using game::LandedScreenController;
  struct Case {
    float distance;
    const char* landed;
    const char* crashed;
    const char* best;
  } cases[] = {{123.45f, " 123.45m", "<s> 123.45m</s>", "123.45m"},
               {0.0f, " 0.00m", "<s> 0.00m</s>", "0.00m"},
               {87.654f, " 87.65m", "<s> 87.65m</s>", "87.65m"},
               {-3.2f, " -3.20m", "<s> -3.20m</s>", "-3.20m"},
               {4500.0f, " 4500.00m", "<s> 4500.00m</s>", "4500.00m"}};
  for (const Case& c : cases) {
    EXPECT_EQ(LandedScreenController::FormatDistance(c.distance), c.landed);
    EXPECT_EQ(LandedScreenController::FormatCrashedDistance(c.distance), c.crashed);
    EXPECT_EQ(LandedScreenController::FormatRecordDistance(c.distance), c.best);
  }
}

TEST_F(GameplayCanvasTest, TheScreenStartsInFlightWithTheEndScreensHidden) {
  EXPECT_TRUE(InFlightUiShown());
  EXPECT_TRUE(NavigationShown());
  EXPECT_FALSE(LandedShown());
  EXPECT_FALSE(RewardShown());
  // The elements the tutorial points at, those it listens on with an event trigger.
  using Id = game::Enums::TutorialObjectID;
  for (const auto& [path, id, listened] :
       {std::tuple{"Safe/Controls/LeanUp", Id::LeanUp, true}, std::tuple{"Safe/Controls/LeanDown", Id::LeanDown, true},
        std::tuple{"Safe/Controls/PedalTrack/Pedal", Id::Pedal, true},
        std::tuple{"Safe/Controls/PedalTrack", Id::SpeedPanel, false},
        std::tuple{"Safe/EnergyBar", Id::EnergyBar, false}}) {
    EXPECT_EQ(Get<game::TutorialObject>(path).ID(), id) << path;
    // The speed panel and the energy bar are only pointed at, so the check also requires that they
    // carry no EventTrigger.
    EXPECT_EQ(Object(path).GetComponent<engine::EventTrigger>() != nullptr, listened) << path;
  }
}

// From 4:3 to 21:9 and in portrait: nothing leaves the screen, nothing covers a neighbour, no label wraps.
TEST_F(GameplayCanvasTest, TheLayoutFitsEveryAspectFromPortraitToUltraWideWithoutOverlaps) {
  landed->Show(true);
  reward->Show(true);
  // Elements are compared only within their own group. The fourth group uses two parts of the
  // PedalTrack instead of the track itself, so that these parts are also checked against each
  // other.
  const std::vector<std::vector<std::string>> apart = {
      {"Safe/Home", "Safe/Restart", "Safe/Minimap", "Safe/EnergyBar"},
      {"Safe/Restart", "Safe/Minimap/PathLine/Goal", "Safe/Minimap/FlightDistance", "Safe/EnergyBar"},
      {"Safe/Controls/LeanDown", "Safe/Controls/PedalTrack"},
      {"Safe/Controls/LeanUp", "Safe/Controls/LeanDown", "Safe/Controls/PedalTrack/Pedal/DotCircle",
       "Safe/Controls/PedalTrack/Propeller"},
      {"LandedScreen/Panel/Buttons/MainMenu", "LandedScreen/Panel/Buttons/Restart",
       "LandedScreen/Panel/Buttons/ReplayTutorial"}};
  const std::vector<std::string> inside = {"LandedScreen/Panel", "RewardScreen/Panel", "Safe/EnergyBar",
                                           "Safe/Controls/PedalTrack/Propeller", "Safe/Controls/LeanUp"};
  // The comparisons are strict, so rectangles that merely touch do not overlap: if a ends at x =
  // 100 and b starts there, b.x < a.XMax() is false.
  const auto overlap = [](const engine::UiRect& a, const engine::UiRect& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
  };
  for (const engine::Vector2& size :
       {engine::Vector2(1280, 720), engine::Vector2(2560, 1080), engine::Vector2(1024, 768),
        engine::Vector2(2400, 1080), engine::Vector2(1080, 1920), engine::Vector2(800, 600),
        engine::Vector2(1170, 2532), engine::Vector2(1280, 800)}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    Layout(size);
    for (const std::string& path : inside) {
      const engine::UiRect rect = Get<engine::RectTransform>(path).ScreenRect();
      EXPECT_TRUE(rect.x >= 0.0f && rect.y >= 0.0f && rect.XMax() <= size.x && rect.YMax() <= size.y) << path;
    }
    // The labels of the distance strip stay on one line at the longest distances.
    for (const char* path : {"Safe/Minimap/FlightDistance", "Safe/Minimap/ComponentDistance"}) {
      engine::Text& label = Get<engine::Text>(path);
      // The current text is put back after the long one is measured, so the label leaves the check
      // as it came.
      const std::string shown = label.GetText();
      label.SetText("4500.00m");
      EXPECT_LE(label.PreferredSize().x, Get<engine::RectTransform>(path).Size().x) << path;
      label.SetText(shown);
    }
    for (const auto& group : apart) {
      for (size_t i = 0; i < group.size(); ++i)
        for (size_t j = i + 1; j < group.size(); ++j)
          EXPECT_FALSE(overlap(Get<engine::RectTransform>(group[i]).ScreenRect(),
                               Get<engine::RectTransform>(group[j]).ScreenRect()))
              << group[i] << " and " << group[j];
    }
  }
}

TEST_F(GameplayCanvasTest, ALandingShowsTheLandedScreenAfterItsWaitInGameTime) {
  struct Case {
    bool record;
    float wait;
  } cases[] = {{false, game::GameplayCanvas::SHOW_UI_WAIT_TIME},
               {true, game::GameplayCanvas::RECORD_SHOW_UI_WAIT_TIME}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record ? "record" : "no record");
    // Gives the best-distance line a known value. It reads 100.00m in both cases, even the one
    // flagged as a record, because Land passes the flag in and does not derive it from the
    // distance.
    game::PrefsManager::SaveFloat(game::Constants::KEY_BEST_DISTANCE, 100.0f);
    Land(c.record);
    EXPECT_FALSE(InFlightUiShown());
    EXPECT_TRUE(NavigationShown());
    // A paused game holds the screen back.
    engine::Time::SetTimeScale(0.0f);
    // With the time scale at 0, more than the full wait goes by and none of it may count: the next
    // step still has to wait almost the whole time.
    Seconds(c.wait + 1.0f);
    EXPECT_FALSE(LandedShown());
    engine::Time::SetTimeScale(1.0f);
    Seconds(c.wait - 0.2f);
    EXPECT_FALSE(LandedShown());
    // 0.2 short of the wait plus 0.3 is 0.1 past it, so the screen must appear within this window.
    Seconds(0.3f);
    EXPECT_TRUE(LandedShown());
    EXPECT_FALSE(RewardShown());
    EXPECT_EQ(TitleKey(), game::Constants::LOC_KEY_LANDED);
    EXPECT_EQ(PanelText("Distance").GetText(), " 87.65m");
    EXPECT_EQ(PanelText("Distance").GetColor(), engine::Color(1.0f));
    EXPECT_EQ(PanelText("Best/Value").GetText(), "100.00m");
    EXPECT_EQ(PanelText("TimePanel/Value").GetText(), "00:12.500");
    EXPECT_TRUE(Object(std::string(PANEL) + "TimePanel").ActiveSelf());
    EXPECT_FALSE(Object(std::string(PANEL) + "PainIndexPanel").ActiveSelf());
    EXPECT_EQ(Object(std::string(PANEL) + "Best/NewRecord").ActiveSelf(), c.record);
    EXPECT_FALSE(Object(std::string(PANEL) + "ItemUnlocked").ActiveSelf());
    // Dimmed unless it is new, in the colour authored.
    EXPECT_FLOAT_EQ(PanelText("Best/Value").GetColor().a, c.record ? 1.0f : 110.0f / 255.0f);
    // Only the alpha is dimmed: 110 of 255 is about 0.43, while the red channel below stays at 1.
    EXPECT_FLOAT_EQ(PanelText("Best/Caption").GetColor().a, c.record ? 1.0f : 110.0f / 255.0f);
    EXPECT_FLOAT_EQ(PanelText("Best/Value").GetColor().r, 1.0f);
    EXPECT_TRUE(ButtonShown("Restart") && ButtonShown("MainMenu"));
    EXPECT_FALSE(ButtonShown("GameOver") || ButtonShown("ReplayTutorial"));
    canvas->RestartGame();
    EXPECT_FALSE(LandedShown());
    // The landed screen closes at once; the in-flight elements are checked after the reset, which
    // happens behind a fade.
    ResetBehindFade();
    EXPECT_TRUE(InFlightUiShown());
  }
}

TEST_F(GameplayCanvasTest, AnUnlockShowsTheRewardFirstAndItsClaimLeadsToTheLandedScreen) {
  SO_BicycleComponent* wings = Component(SO_BicycleComponent::Kind::Wings, "WingsT2");
  ASSERT_NE(wings, nullptr);
  Land(false, wings);
  Seconds(game::GameplayCanvas::SHOW_UI_WAIT_TIME + 0.1f);
  EXPECT_TRUE(RewardShown());
  EXPECT_FALSE(LandedShown());
  EXPECT_EQ(Get<game::LocalizedText>("RewardScreen/Panel/Name/Text").localizedString.Entry(), "PARTS.WingsT2");
  EXPECT_EQ(Get<engine::Text>("RewardScreen/Panel/Name/Icon").GetText(), "<sprite name=width>");
  EXPECT_TRUE(Object("RewardScreen/Panel/WingsIcon").ActiveSelf());
  EXPECT_FALSE(Object("RewardScreen/Panel/PropellerIcon").ActiveSelf());
  EXPECT_FALSE(Object("RewardScreen/Panel/ChainIcon").ActiveSelf());

  // The claim button is pressed through the event system, as a player's tap.
  engine::EventSystem events;
  // The layout is brought up to date before the tap is aimed, since the touch carries screen
  // coordinates.
  Layout();
  const engine::Vector2 claim = Get<engine::RectTransform>("RewardScreen/Panel/Claim").ScreenRect().Center();
  engine::Touch touch;
  touch.position = claim;
  touch.phase = engine::TouchPhase::Began;
  // A press and a release at the same point make up the tap, so both are sent before the claim is
  // checked.
  events.Process({touch});
  touch.phase = engine::TouchPhase::Ended;
  events.Process({touch});
  EXPECT_FALSE(RewardShown());
  EXPECT_TRUE(LandedShown());
  EXPECT_TRUE(Object(std::string(PANEL) + "ItemUnlocked").ActiveSelf());
}

TEST_F(GameplayCanvasTest, TheRewardScreenPicksTheIconAndGlyphByTheIdsPrefix) {
  struct Case {
    SO_BicycleComponent::Kind kind;
    const char* id;
    const char* icon;
    const char* glyph;
  } cases[] = {{SO_BicycleComponent::Kind::Propeller, "PropellerT3", "PropellerIcon", "<sprite name=dia>"},
               {SO_BicycleComponent::Kind::Chain, "ChainT2", "ChainIcon", "<sprite name=dia>"},
               {SO_BicycleComponent::Kind::Wings, "WingsT4", "WingsIcon", "<sprite name=width>"}};
  engine::Text& glyph = Get<engine::Text>("RewardScreen/Panel/Name/Icon");
  // The cases share one screen, so each must also switch off the icon the previous one switched
  // on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    reward->SetUnlockedComponent(Component(c.kind, c.id));
    EXPECT_EQ(glyph.GetText(), c.glyph);
    for (const char* icon : {"PropellerIcon", "ChainIcon", "WingsIcon"})
      EXPECT_EQ(Object(std::string("RewardScreen/Panel/") + icon).ActiveSelf(), std::string(icon) == c.icon) << icon;
  }
  // An id of no known kind names the part but shows no icon and leaves the glyph; none changes nothing.
  SO_BicycleComponent odd;
  // This component is made here, not taken from the catalog; its name key is the PARTS. prefix
  // followed by this id.
  odd.id = "Saddle";
  // A marker text, so that an untouched glyph can be told from one written again.
  glyph.SetText("kept");
  reward->SetUnlockedComponent(&odd);
  EXPECT_EQ(Get<game::LocalizedText>("RewardScreen/Panel/Name/Text").localizedString.Entry(), "PARTS.Saddle");
  EXPECT_EQ(glyph.GetText(), "kept");
  EXPECT_FALSE(Object("RewardScreen/Panel/WingsIcon").ActiveSelf());
  reward->SetUnlockedComponent(nullptr);
  EXPECT_EQ(Get<game::LocalizedText>("RewardScreen/Panel/Name/Text").localizedString.Entry(), "PARTS.Saddle");
}

// The glyph stands just before the first letter of the part's name, short or long, in any language.
TEST_F(GameplayCanvasTest, TheRewardGlyphStandsJustBeforeThePartsNameInEveryLanguage) {
  // Real strings are needed here, unlike in the tests that compare keys, since the position of the
  // first letter depends on the width of the translated name.
  engine::Localization localization;
  ASSERT_TRUE(localization.LoadDirectory(bicycle_test::ContentDirectory() / "text").ok);
  reward->Show(true);
  const engine::RectTransform& glyph = Get<engine::RectTransform>("RewardScreen/Panel/Name/Icon");
  const engine::RectTransform& nameRect = Get<engine::RectTransform>("RewardScreen/Panel/Name/Text");
  engine::Text& name = Get<engine::Text>("RewardScreen/Panel/Name/Text");
  for (const char* locale : {"en", "cs", "de", "es", "fr"}) {
    ASSERT_TRUE(localization.SetSelectedLocale(locale));
    for (const auto& [kind, id] : {std::pair{SO_BicycleComponent::Kind::Chain, "ChainT2"},
                                   std::pair{SO_BicycleComponent::Kind::Wings, "WingsT4"},
                                   std::pair{SO_BicycleComponent::Kind::Propeller, "PropellerT3"}}) {
      SCOPED_TRACE(std::string(locale) + " " + id);
      reward->SetUnlockedComponent(Component(kind, id));
      UiFrames(2);
      const engine::UiRect box = nameRect.ScreenRect();
      // ScreenRect is in screen pixels while Size and the text bounds are in the widget's own
      // units, so the ratio of the two widths converts between them.
      const float scale = box.width / nameRect.Size().x;
      // The bounds count from the centre of the rectangle. With a centre at 640, a bounds.x of -90
      // and a scale of 2, the first letter starts at 640 - 180 = 460.
      const float firstLetter = box.Center().x + name.Layout().bounds.x * scale;
      const float glyphRight = glyph.ScreenRect().XMax();
      EXPECT_LE(glyphRight, firstLetter) << name.GetText();
      // The check above only forbids overlap; this one keeps the glyph near, with a gap of less
      // than half its own width.
      EXPECT_LT(firstLetter - glyphRight, glyph.ScreenRect().width * 0.5f) << name.GetText();
    }
  }
}

TEST_F(GameplayCanvasTest, AfterTheGameCompletingLandingOnlyTheEndingIsOffered) {
  Land(false, nullptr, true);
  EXPECT_FALSE(NavigationShown());
  Seconds(game::GameplayCanvas::SHOW_UI_WAIT_TIME + 0.1f);
  ASSERT_TRUE(LandedShown());
  EXPECT_FALSE(NavigationShown());
  EXPECT_TRUE(ButtonShown("GameOver"));
  EXPECT_FALSE(ButtonShown("Restart") || ButtonShown("MainMenu") || ButtonShown("ReplayTutorial"));
  // A reset must undo the special ending as well, or the next attempt would start without Home and
  // Restart.
  bike->ResetBicycle();
  EXPECT_TRUE(NavigationShown());
  EXPECT_TRUE(InFlightUiShown());
}

TEST_F(GameplayCanvasTest, ACrashShowsNothingUntilTheGetUpThenTheCrashedScreen) {
  // Only the crash is raised for now. Four seconds without a get-up must bring no screen, since
  // the wait is counted from the get-up, not from the crash.
  bike->onAttemptCrashed.Invoke();
  EXPECT_FALSE(InFlightUiShown());
  Seconds(4.0f);
  EXPECT_FALSE(LandedShown());
  // Damage is added before the get-up so that the pain index is above zero when the screen shows
  // it.
  game::CrashDamageManager::Instance()->AddDamage(0.0f, 0.5f, 3.0f);
  bike->Rider()->onRiderGetUp.Invoke();
  Seconds(game::GameplayCanvas::SHOW_UI_WAIT_TIME - 0.2f);
  EXPECT_FALSE(LandedShown());
  Seconds(0.3f);
  ASSERT_TRUE(LandedShown());
  EXPECT_FALSE(RewardShown());
  EXPECT_EQ(TitleKey(), game::Constants::LOC_KEY_CRASHED);
  const engine::Text& distance = PanelText("Distance");
  // The expected distance is built from the current attempt's value, as no landing has supplied a
  // fixed one; a crash wraps it in strike-through tags.
  EXPECT_EQ(distance.GetText(), "<s>" + fmt::format(" {:.2f}m", records->CurrentAttemptDistance()) + "</s>");
  EXPECT_EQ(distance.GetColor(), landed->crashColor);
  EXPECT_TRUE(Object(std::string(PANEL) + "PainIndexPanel").ActiveSelf());
  EXPECT_FALSE(Object(std::string(PANEL) + "TimePanel").ActiveSelf());
  const game::CrashDamageManager* damage = game::CrashDamageManager::Instance();
  EXPECT_GT(damage->PainIdex(), 0.0f);
  EXPECT_EQ(PanelText("PainIndexPanel/Value").GetText(), fmt::format("{:.2f}", damage->PainIdex()));
  // The first crash of a fresh store is the most painful yet.
  EXPECT_TRUE(damage->NewRecord());
  EXPECT_TRUE(Object(std::string(PANEL) + "PainIndexPanel/NewRecord").ActiveSelf());
  EXPECT_TRUE(ButtonShown("Restart") && ButtonShown("MainMenu"));
  EXPECT_FALSE(ButtonShown("GameOver"));
}

TEST_F(GameplayCanvasTest, AResetDuringTheWaitCancelsThePendingScreen) {
  // A landing and a crash reach their end screens through different events, so the cancel has to
  // be checked for each.
  const std::function<void()> ends[] = {[this] { Land(true); }, [this] { CrashAndGetUp(); }};
  for (const auto& end : ends) {
    end();
    Seconds(1.0f);
    // IsShowingEndScreen already answers true during the wait, before a screen is visible, so it
    // can tell a pending screen from none.
    EXPECT_TRUE(canvas->IsShowingEndScreen());
    bike->ResetBicycle();
    EXPECT_FALSE(canvas->IsShowingEndScreen());
    EXPECT_TRUE(InFlightUiShown());
    Seconds(7.0f);
    EXPECT_FALSE(LandedShown());
    EXPECT_FALSE(RewardShown());
  }
}

TEST_F(GameplayCanvasTest, TheTutorialReplayIsOfferedOnlyAfterACrashWhileNothingIsUnlocked) {
  struct Case {
    bool crash;
    bool unlockSomething;
    bool offered;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("crash {} unlocked {}", c.crash, c.unlockSomething));
    // A chain index of 1 counts as something unlocked, 0 as nothing. It is set in each case so
    // that the value of the case before does not carry over.
    game::DataManager::Instance()->SetUnlockedChainIndex(c.unlockSomething ? 1 : 0);
    c.crash ? CrashAndGetUp() : Land(false);
    Seconds(game::GameplayCanvas::SHOW_UI_WAIT_TIME + 0.1f);
    ASSERT_TRUE(LandedShown());
    EXPECT_EQ(ButtonShown("ReplayTutorial"), c.offered);
    bike->ResetBicycle();
    // The landed screen is also closed by hand, so the next case's ASSERT cannot be met by a
    // screen left over from this one.
    landed->Show(false);
  }
}

TEST_F(GameplayCanvasTest, ReplayingTheTutorialForgetsItsProgressAndRestarts) {
  // A stored index must exist first, or the check that the key is gone would prove nothing.
  game::PrefsManager::SaveInt(game::Constants::KEY_COMPLETED_TUT_INDEX, 3);
  CrashAndGetUp();
  Seconds(game::GameplayCanvas::SHOW_UI_WAIT_TIME + 0.1f);
  ASSERT_TRUE(LandedShown());
  // Wait out the scene's opening fade, which would drop the reset's.
  for (int step = 0; game::CameraEffects::OfMainCamera()->IsFading() && step < 100; ++step) Steps(1);
  // One press must do three things: delete the stored progress, close the landed screen and begin
  // the reset.
  Get<engine::Button>(std::string(PANEL) + "Buttons/ReplayTutorial").onClick.Invoke();
  EXPECT_FALSE(engine::PlayerStore::HasKey(game::Constants::KEY_COMPLETED_TUT_INDEX));
  EXPECT_FALSE(LandedShown());
  EXPECT_TRUE(bike->IsReseting());
}

TEST_F(GameplayCanvasTest, TheOnScreenControlsHoldTheBicyclesInputsWhilePressed) {
  engine::EventSystem events;
  struct Case {
    const char* control;
    // A pointer to the member function that reports the input, so that one loop can ask the
    // controls a different question for each button; it is called as (controls->*c.held)().
    bool (game::BicycleControls::*held)() const;
  } cases[] = {{"Safe/Controls/LeanUp", &game::BicycleControls::TiltLeftPressed},
               {"Safe/Controls/LeanDown", &game::BicycleControls::TiltRightPressed},
               {"Safe/Controls/PedalTrack/Pedal", &game::BicycleControls::GoForwardPressed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    Layout();
    engine::Touch touch;
    touch.position = Get<engine::RectTransform>(c.control).ScreenRect().Center();
    touch.phase = engine::TouchPhase::Began;
    events.Process({touch});
    EXPECT_TRUE((controls->*c.held)());
    touch.phase = engine::TouchPhase::Ended;
    events.Process({touch});
    EXPECT_FALSE((controls->*c.held)());
    // Held when the screen hides the controls (the attempt ended): it lets go.
    touch.phase = engine::TouchPhase::Began;
    events.Process({touch});
    EXPECT_TRUE((controls->*c.held)());
    Object("Safe/Controls").SetActive(false);
    EXPECT_FALSE((controls->*c.held)());
    Object("Safe/Controls").SetActive(true);
    // The event system has seen only the press, so the finger is lifted before the next control is
    // tried.
    touch.phase = engine::TouchPhase::Ended;
    events.Process({touch});
  }
}

// The right mouse button pedals while the left presses screen buttons: letting go of one source keeps the
// input held while the other still holds it, whichever was first.
TEST_F(GameplayCanvasTest, AKeyAndAScreenButtonHeldTogetherHoldUntilBothLetGo) {
  engine::EventSystem events;
  engine::InputState input;
  // Makes the local InputState the input source for this scope, so the mouse button set by the
  // test is what the game reads.
  engine::ScopedInputSource scopedInput(input);
  engine::Touch touch;
  // One Touch is shared by the press and the release, so both belong to the same finger. The
  // layout is redone each time because the target's position is read afresh.
  const auto screenButton = [&](bool down) {
    Layout();
    touch.position = Get<engine::RectTransform>("Safe/Controls/PedalTrack/Pedal").ScreenRect().Center();
    touch.phase = down ? engine::TouchPhase::Began : engine::TouchPhase::Ended;
    events.Process({touch});
  };
  const auto mouseButton = [&](bool down) { input.SetMouseButton(1, down); };
  // Both orders are run, since a single flag shared by the two sources would be cleared as soon as
  // the first let go, while the other is still held.
  for (const bool screenFirst : {true, false}) {
    SCOPED_TRACE(screenFirst ? "screen button first" : "mouse button first");
    screenFirst ? screenButton(true) : mouseButton(true);
    UiFrames(1);
    screenFirst ? mouseButton(true) : screenButton(true);
    UiFrames(1);
    // The first one lets go: the other still holds.
    screenFirst ? screenButton(false) : mouseButton(false);
    UiFrames(2);
    EXPECT_TRUE(controls->GoForward());
    screenFirst ? mouseButton(false) : screenButton(false);
    UiFrames(2);
    EXPECT_FALSE(controls->GoForward());
  }
}

}  // namespace
}  // namespace gameplay_test
