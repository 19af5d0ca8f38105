/*
 * Checks the wardrobe screen: which outfits and scarves it offers, what the rider wears while the
 * player steps through them, and what is stored in the end. The fields completed, storedScarf and
 * storedOutfit describe the player, and BeforeLoad writes them to the store. Derived fixtures set
 * them and then call the base, so each one stands for another player. A choice shows on the rider
 * at once but reaches the store only through the Save button.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerStore.h"
#include "engine/ui/Button.h"
#include "game/core/Constants.h"
#include "game/shed/CustomizationCanvas.h"
#include "game/shed/CustomizeInteractable.h"
#include "tests/game/shed/ShedFixture.h"

namespace shed_test {
namespace {

using engine::PlayerStore;
using game::Constants;

// The shipped shed with a player's stored choice; the wardrobe opens the screen before the standing rider.
class CustomizationTest : public ShedFixture {
 protected:
  // A negative field writes nothing, which leaves the key absent as for a new player. Zero could
  // not serve for that, being a valid index.
  void BeforeLoad() override {
    if (completed) PlayerStore::SetInt(Constants::KEY_GAME_COMPLETED, 1);
    if (storedScarf >= 0) PlayerStore::SetInt(Constants::KEY_CUSTOMIZATION_SCARF, storedScarf);
    if (storedOutfit >= 0) PlayerStore::SetInt(Constants::KEY_CUSTOMIZATION_OUTFIT, storedOutfit);
  }
  void SetUp() override {
    ShedFixture::SetUp();
    if (HasFatalFailure()) return;
    screen = &Get<game::CustomizationCanvas>("/Menu Canvases/CustomizationCanvas");
    wardrobe = &Get<game::CustomizeInteractable>("/Wardrobe");
    Frames(30);
  }
  // Buttons at the end of a list are hidden, so being active is what tells whether a step is
  // offered.
  bool Shown(const char* button) { return Object(std::string(SHEET) + button).ActiveSelf(); }
  void Click(const char* button) { Get<engine::Button>(std::string(SHEET) + button).onClick.Invoke(); }
  // Looks at one outfit object only, so a test has to ask for both to know that the other one is
  // off.
  bool Wears(int outfit) {
    return Object(outfit == 0 ? "/ShedRider/Rider/Outfits/OutfitA" : "/ShedRider/Rider/Outfits/OutfitB").ActiveSelf();
  }
  std::shared_ptr<engine::Material> ScarfMaterial() {
    return Get<engine::MeshRenderer>("/ShedRider/Rider/Armature/hips/lower_body/spine/neck/ScarfKnot")
        .SharedMaterials()[0];
  }
  // Gives the registry's own material, so a match with ScarfMaterial means the same object and not
  // just a similar one.
  std::shared_ptr<engine::Material> Scarf(const char* name) {
    return registry.Find<engine::MaterialAsset>(std::string("materials/rider/") + name)->Get();
  }

  static constexpr const char* SHEET = "/Menu Canvases/CustomizationCanvas/Sheet/";
  bool completed = false;
  int storedScarf = -1;
  int storedOutfit = -1;
  game::CustomizationCanvas* screen = nullptr;
  game::CustomizeInteractable* wardrobe = nullptr;
};

TEST_F(CustomizationTest, ANewPlayerStepsThroughOutfitsAndTheTwoScarvesAndSavesTheChoice) {
  Tap(*wardrobe);
  ASSERT_TRUE(input->IsUsingInteractable());
  // Scarf 1 is offered only after the game is completed, so the next one after 0 is 2.
  EXPECT_EQ(screen->AvailableScarfIndexes(), (std::vector<int>{0, 2}));
  EXPECT_FALSE(Shown("Outfit/Prev"));
  EXPECT_TRUE(Shown("Outfit/Next"));
  EXPECT_FALSE(Shown("Scarf/Prev"));
  EXPECT_TRUE(Shown("Scarf/Next"));
  EXPECT_TRUE(Wears(0));
  EXPECT_EQ(ScarfMaterial(), Scarf("ScarfRed"));

  Click("Outfit/Next");
  Click("Outfit/Next");  // no wrap-around: still the last
  EXPECT_TRUE(Wears(1));
  EXPECT_FALSE(Wears(0));
  EXPECT_TRUE(Shown("Outfit/Prev"));
  EXPECT_FALSE(Shown("Outfit/Next"));
  Click("Scarf/Next");
  EXPECT_EQ(ScarfMaterial(), Scarf("ScarfBlue"));
  EXPECT_FALSE(Shown("Scarf/Next"));
  // Stepping stores nothing.
  EXPECT_FALSE(PlayerStore::HasKey(Constants::KEY_CUSTOMIZATION_OUTFIT));

  Click("Save");
  EXPECT_EQ(PlayerStore::GetInt(Constants::KEY_CUSTOMIZATION_OUTFIT), 1);
  // Stores the scarf's own index, 2, and not its position in the list, which is 1.
  EXPECT_EQ(PlayerStore::GetInt(Constants::KEY_CUSTOMIZATION_SCARF), 2);
  // Saving also leaves the wardrobe.
  EXPECT_FALSE(input->IsUsingInteractable());
}

class CustomizationWithoutCompletionTest : public CustomizationTest {
 protected:
  void BeforeLoad() override {
    // Set before the base call, which is what writes it. Scarf 1 is not in this player's list of 0
    // and 2.
    storedScarf = 1;
    CustomizationTest::BeforeLoad();
  }
};

TEST_F(CustomizationWithoutCompletionTest, AStoredGildedScarfOpensOnTheFirstAndSavesIt) {
  EXPECT_EQ(screen->ScarfIndex(), 0);
  EXPECT_EQ(ScarfMaterial(), Scarf("ScarfRed"));
  Tap(*wardrobe);
  Click("Save");
  // Saving without a step replaces the stored 1 with the scarf that was shown.
  EXPECT_EQ(PlayerStore::GetInt(Constants::KEY_CUSTOMIZATION_SCARF), 0);
}

class CustomizationAfterCompletionTest : public CustomizationTest {
 protected:
  void BeforeLoad() override {
    completed = true;
    storedScarf = 2;
    storedOutfit = 1;
    CustomizationTest::BeforeLoad();
  }
};

TEST_F(CustomizationAfterCompletionTest, TheGildedScarfJoinsTheListAndTheStoredChoiceIsShown) {
  EXPECT_EQ(screen->AvailableScarfIndexes(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(screen->ScarfIndex(), 2);
  // Scarf 2 is the last of 0, 1 and 2, so there is no next one.
  EXPECT_FALSE(Shown("Scarf/Next"));
  EXPECT_TRUE(Wears(1));
  EXPECT_EQ(ScarfMaterial(), Scarf("ScarfBlue"));
  Tap(*wardrobe);
  // From 2 back to 1, the scarf that completion added.
  Click("Scarf/Prev");
  EXPECT_EQ(ScarfMaterial(), Scarf("ScarfGold"));
  // Leaving another way keeps the stored choice.
  wardrobe->ExitInteractionMode();
  EXPECT_EQ(PlayerStore::GetInt(Constants::KEY_CUSTOMIZATION_SCARF), 2);
}

}  // namespace
}  // namespace shed_test
