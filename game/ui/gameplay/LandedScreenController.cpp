/*
 * Fills in and shows the panel that ends an attempt, for a landing as well as a crash. The caller
 * passes in the result, and the setters write it to whichever widgets are linked, skipping the
 * others. The best distance, the pain index and the state of the store are not passed in but
 * fetched from their managers at the time of the call. SetFinalDistance resets the parts that
 * differ between the two outcomes, so SetPainIndex has to follow it: in the other order its
 * new-record panel would be hidden again.
 */
#include "game/ui/gameplay/LandedScreenController.h"

#include <fmt/format.h>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/FunctionLibrary.h"
#include "game/progress/PrefsManager.h"
#include "game/rider/CrashDamageManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/common/LocalizedText.h"
#include "game/ui/common/StorageNotice.h"
#include "game/ui/gameplay/HintController.h"

namespace game {
namespace {

// An unlinked reference is skipped, so a layout may leave out any of the optional panels.
void SetObjectActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* target = object.Get()) target->SetActive(active);
}

// Switches the object that carries the button, so the button disappears as a whole instead of
// being merely disabled.
void SetButtonActive(const engine::Ref<engine::Button>& button, bool active) {
  if (engine::Button* target = button.Get()) target->GetSceneObject().SetActive(active);
}

// Changes only the alpha and keeps the authored red, green and blue. Taking a Graphic lets texts
// and images share it.
void SetAlpha(engine::Graphic* graphic, float alpha) {
  if (!graphic) return;
  engine::Color color = graphic->GetColor();
  color.a = alpha;
  graphic->SetColor(color);
}

}  // namespace

void LandedScreenController::Reflect(engine::TypeBuilder<LandedScreenController>& type) {
  // The two colour defaults at the end repeat the member initializers in the header; change both
  // places together.
  type.Field("titleTxt", &LandedScreenController::titleTxt)
      .Field("distanceTxt", &LandedScreenController::distanceTxt)
      .Field("distanceRecordTxt", &LandedScreenController::distanceRecordTxt)
      .Field("finalTimeTxt", &LandedScreenController::finalTimeTxt)
      .Field("distanceRecordTitleTxt", &LandedScreenController::distanceRecordTitleTxt)
      .Field("timePanel", &LandedScreenController::timePanel)
      .Field("newRecordPanel", &LandedScreenController::newRecordPanel)
      .Field("newRecordTxt", &LandedScreenController::newRecordTxt)
      .Field("distanceRecordIcon", &LandedScreenController::distanceRecordIcon)
      .Field("painIndexPanel", &LandedScreenController::painIndexPanel)
      .Field("painIndexNewRecordPanel", &LandedScreenController::painIndexNewRecordPanel)
      .Field("painIndexTxt", &LandedScreenController::painIndexTxt)
      .Field("itemUnlocked", &LandedScreenController::itemUnlocked)
      .Field("hintController", &LandedScreenController::hintController)
      .Field("mainMenuButton", &LandedScreenController::mainMenuButton)
      .Field("restartButton", &LandedScreenController::restartButton)
      .Field("gameOverButton", &LandedScreenController::gameOverButton)
      .Field("replayTutorialButton", &LandedScreenController::replayTutorialButton)
      .Field("crashColor", &LandedScreenController::crashColor, engine::Color(0.91f, 0.30f, 0.24f, 1.0f))
      .Field("newRecordColor", &LandedScreenController::newRecordColor, engine::Color(0.98f, 0.72f, 0.2f, 1.0f));
}

std::string LandedScreenController::FormatDistance(float distance) { return fmt::format(" {:.2f}m", distance); }

// Wraps the plain form, leading space included: 123.456 gives "<s> 123.46m</s>".
std::string LandedScreenController::FormatCrashedDistance(float distance) {
  return "<s>" + FormatDistance(distance) + "</s>";
}

std::string LandedScreenController::FormatRecordDistance(float distance) { return fmt::format("{:.2f}m", distance); }

bool LandedScreenController::CanReplayTutorial() {
  // Without a tutorial in the scene there is nothing to replay.
  const TutorialManager* tutorial = TutorialManager::Instance();
  return tutorial && tutorial->CanReplayTutorial();
}

void LandedScreenController::Show(bool state) { GetSceneObject().SetActive(state); }

// Writes the text only. Whether the time can be seen is decided by SetFinalDistance, which hides
// its panel after a crash.
void LandedScreenController::SetFinalTime(float time) {
  if (engine::Text* text = finalTimeTxt.Get()) text->SetText(FunctionLibrary::FormatTime(time));
}

// Prepares the panel for one outcome. Each part that depends on landed is set in both cases, so
// nothing from an earlier attempt stays behind when the same panel is shown again.
void LandedScreenController::SetFinalDistance(float distance, bool distanceRecord, bool landed) {
  if (LocalizedText* title = titleTxt.Get())
    title->Init(landed ? Constants::LOC_KEY_LANDED : Constants::LOC_KEY_CRASHED);
  SetObjectActive(painIndexPanel, !landed);
  // Hidden for both outcomes at first; SetPainIndex turns it on when the damage manager reports a
  // new record.
  SetObjectActive(painIndexNewRecordPanel, false);
  SetObjectActive(timePanel, landed);
  if (HintController* hints = hintController.Get()) hints->Init();

  // The store, not the records: a landing has saved its new best before the screen is prepared.
  const float bestDistance = PrefsManager::GetFloat(Constants::KEY_BEST_DISTANCE);
  if (engine::Text* text = distanceTxt.Get()) {
    text->SetText(landed ? FormatDistance(distance) : FormatCrashedDistance(distance));
    // Set on a landing too, because the label may still carry crashColor from a crash shown
    // before.
    text->SetColor(landed ? engine::Color(1.0f) : crashColor);
  }
  if (engine::Text* text = distanceRecordTxt.Get()) text->SetText(FormatRecordDistance(bestDistance));
  SetRecordLine(distanceRecord);
  SetColors(distanceRecord);
}

// A record the store cannot keep must not be celebrated as kept; the line then speaks of saving for any landing.
void LandedScreenController::SetRecordLine(bool distanceRecord) {
  const bool saved = StorageNotice::ProgressIsSaved();
  // Without a record the panel still opens when progress is not being saved, since it then carries
  // the warning.
  SetObjectActive(newRecordPanel, distanceRecord || !saved);
  LocalizedText* line = newRecordTxt.Get();
  if (!line) return;
  // With working storage the text is the new-record one even when there is no record; the panel is
  // hidden then, so it is not seen. With failing storage a record gets its own wording, and other
  // attempts the general warning.
  line->Init(saved ? LOC_KEY_NEW_RECORD : distanceRecord ? LOC_KEY_NEW_RECORD_NOT_SAVED : LOC_KEY_PROGRESS_NOT_SAVED);
  // The colour belongs to the Text component on the same object as the LocalizedText, so it is
  // looked up there.
  if (engine::Text* text = line->GetSceneObject().GetComponent<engine::Text>())
    text->SetColor(saved ? newRecordColor : crashColor);
}

void LandedScreenController::SetColors(bool newRecord) {
  // The dimmed value is 110 / 255, about 0.43. Full alpha is written back for a record, which
  // undoes the dimming of an earlier attempt.
  const float alpha = newRecord ? 1.0f : NO_RECORD_ALPHA;
  SetAlpha(distanceRecordTitleTxt.Get(), alpha);
  SetAlpha(distanceRecordTxt.Get(), alpha);
  SetAlpha(distanceRecordIcon.Get(), alpha);
}

void LandedScreenController::SetPainIndex() {
  const CrashDamageManager* damage = CrashDamageManager::Instance();
  // Without a damage manager the label reads "0.00", and the new-record panel below stays hidden.
  if (engine::Text* text = painIndexTxt.Get()) text->SetText(fmt::format("{:.2f}", damage ? damage->PainIdex() : 0.0f));
  SetObjectActive(painIndexNewRecordPanel, damage && damage->NewRecord());
}

void LandedScreenController::SetItemUnlocked(bool state) { SetObjectActive(itemUnlocked, state); }

// Completing the game leaves the game-over button as the only way on among the first three;
// otherwise it is hidden and the menu and restart buttons show. The replay offer is independent of
// that: it needs a crash and CanReplayTutorial().
void LandedScreenController::ConfigureButtons(bool achievedGameCompleted, bool landed) {
  SetButtonActive(mainMenuButton, !achievedGameCompleted);
  SetButtonActive(restartButton, !achievedGameCompleted);
  SetButtonActive(gameOverButton, achievedGameCompleted);
  SetButtonActive(replayTutorialButton, !landed && CanReplayTutorial());
}

}  // namespace game
