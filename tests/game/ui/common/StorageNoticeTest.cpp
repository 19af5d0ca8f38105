#include <fstream>
#include <memory>
#include <string>

#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/store/PlayerStore.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "game/ui/common/LocalizedText.h"
#include "game/ui/common/StorageNotice.h"
#include "tests/game/ui/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

using game::StorageNotice;

// The notice of the start-up scene over the flight screen, on the fixture's store or one that cannot be used.
class StorageNoticeTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(localization.LoadDirectory(bicycle_test::ContentDirectory() / "text").ok);
    ASSERT_TRUE(localization.SetSelectedLocale("en"));
    const auto* prefab = registry.Find<engine::Prefab>("prefabs/ui/StorageNotice");
    ASSERT_NE(prefab, nullptr);
    engine::SceneObject* object = engine::Instantiate(*prefab);
    ASSERT_NE(object, nullptr);
    notice = object->GetComponent<StorageNotice>();
    ASSERT_NE(notice, nullptr);
  }
  std::string Message() const {
    const game::LocalizedText* text = notice->messageTxt.Get();
    return text ? text->GetSceneObject().GetComponent<engine::Text>()->GetText() : std::string();
  }
  std::string RecordLineKey() const {
    return Get<game::LocalizedText>("LandedScreen/Panel/Best/NewRecord").localizedString.Entry();
  }
  // Holds the store's write lock from another connection, so that the game's flushes fail while it lives.
  std::unique_ptr<engine::SqliteDatabase> LockStore() {
    auto holder = engine::SqliteDatabase::Open(engine::PlayerStore::Current().FilePath(), nullptr);
    EXPECT_NE(holder, nullptr);
    if (holder) {
      EXPECT_EQ(holder->Execute("BEGIN IMMEDIATE"), 0);
    }
    return holder;
  }

  engine::Localization localization;
  StorageNotice* notice = nullptr;
};

TEST_F(StorageNoticeTest, AStoreThatSavesShowsNoNoticeAndTheRecordLineCelebrates) {
  game::PrefsManager::SaveInt(game::Constants::KEY_GRAPHICS_QUALITY, 2);
  UiFrames(3);
  EXPECT_FALSE(notice->IsShowing());
  landed->SetFinalDistance(120.0f, true, true);
  EXPECT_EQ(RecordLineKey(), "GAMEPLAY.NEW_RECORD");
  landed->SetFinalDistance(80.0f, false, true);
  EXPECT_FALSE(Object("LandedScreen/Panel/Best/NewRecord").ActiveSelf());
}

// A data folder that cannot hold the store (here a path through a plain file): the notice says the save file
// could not be opened and names the folder, and the record line says the progress is not saved.
TEST_F(StorageNoticeTest, AStoreThatCannotBeOpenedShowsTheNoticeWithItsFolderOnce) {
  const std::filesystem::path blocker = storeDirectory.Path() / "not-a-folder";
  std::ofstream(blocker) << "a file";
  const std::filesystem::path folder = blocker / "pedalwing";
  engine::PlayerStore::Open(folder);
  ASSERT_EQ(engine::PlayerStore::Current().SaveProblem().kind, engine::StoreSaveProblem::Kind::CannotOpen);
  UiFrames(1);
  ASSERT_TRUE(notice->IsShowing());
  EXPECT_EQ(notice->messageTxt->localizedString.Entry(), StorageNotice::LOC_KEY_CANNOT_OPEN);
  EXPECT_NE(Message().find("The save file in " + folder.string() + " could not be opened ("), std::string::npos)
      << Message();
  EXPECT_NE(Message().find("kept only until the game closes"), std::string::npos) << Message();

  landed->SetFinalDistance(120.0f, true, true);
  EXPECT_EQ(RecordLineKey(), "GAMEPLAY.NEW_RECORD_NOT_SAVED");
  landed->SetFinalDistance(80.0f, false, true);
  EXPECT_TRUE(Object("LandedScreen/Panel/Best/NewRecord").ActiveSelf());
  EXPECT_EQ(RecordLineKey(), "GAMEPLAY.PROGRESS_NOT_SAVED");

  // Tapped away, it stays away for the rest of the run.
  notice->dismissButton->onClick.Invoke();
  UiFrames(3);
  EXPECT_FALSE(notice->IsShowing());
  EXPECT_TRUE(notice->HasShown());
}

// A store that opened but whose flushes fail (another process holds its write lock): the notice says saving
// failed, in the player's language; it hides when its time is up and does not come back for a later failure.
TEST_F(StorageNoticeTest, AFailingFlushShowsTheLocalizedNoticeOnceAndItHidesInTime) {
  ASSERT_TRUE(localization.SetSelectedLocale("de"));
  {
    const std::unique_ptr<engine::SqliteDatabase> holder = LockStore();
    game::PrefsManager::SaveInt(game::Constants::KEY_GRAPHICS_QUALITY, 2);
  }
  ASSERT_EQ(engine::PlayerStore::Current().SaveProblem().kind, engine::StoreSaveProblem::Kind::CannotWrite);
  UiFrames(1);
  ASSERT_TRUE(notice->IsShowing());
  EXPECT_EQ(notice->messageTxt->localizedString.Entry(), StorageNotice::LOC_KEY_CANNOT_WRITE);
  EXPECT_NE(
      Message().find("Das Speichern in " + storeDirectory.Path().string() + " ist fehlgeschlagen (database is locked)"),
      std::string::npos)
      << Message();

  // The next flush lands: the record line celebrates again.
  game::PrefsManager::SaveInt(game::Constants::KEY_GRAPHICS_QUALITY, 1);
  landed->SetFinalDistance(120.0f, true, true);
  EXPECT_EQ(RecordLineKey(), "GAMEPLAY.NEW_RECORD");

  engine::Time::SetTimeScale(0.0f);  // the notice counts unscaled time
  UiFrames(static_cast<int>((notice->visibleSeconds + 0.5f) / FRAME));
  engine::Time::SetTimeScale(1.0f);
  EXPECT_FALSE(notice->IsShowing());
  {
    const std::unique_ptr<engine::SqliteDatabase> holder = LockStore();
    game::PrefsManager::SaveInt(game::Constants::KEY_GRAPHICS_QUALITY, 0);
  }
  UiFrames(3);
  EXPECT_FALSE(notice->IsShowing());
}

}  // namespace
}  // namespace gameplay_test
