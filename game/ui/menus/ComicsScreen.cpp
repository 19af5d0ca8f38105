/*
 * Steps through one page's panels by index: Start brings in the first, and each NextImage the one
 * after it. CollectImages can be reached from Awake or NextImage, and its flag keeps the list from
 * being filled twice.
 */
#include "game/ui/menus/ComicsScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/ui/menus/ComicsImage.h"

namespace game {

void ComicsScreen::Reflect(engine::TypeBuilder<ComicsScreen>& type) { (void)type; }

void ComicsScreen::Awake() { CollectImages(); }

// A page authored inactive wakes only when first shown, but may be advanced by code before that.
void ComicsScreen::CollectImages() {
  if (collected) return;
  collected = true;
  for (ComicsImage* image : GetSceneObject().GetComponentsInChildren<ComicsImage>(true)) images.emplace_back(image);
}

void ComicsScreen::Start() {
  if (!images.empty())
    if (ComicsImage* first = images.front().Get()) first->Appear();
}

void ComicsScreen::Show(bool state) { GetSceneObject().SetActive(state); }

void ComicsScreen::NextImage() {
  CollectImages();
  // With three panels, two calls bring in panels 1 and 2, and the third raises OnFinished. A page
  // without panels finishes on the first call.
  ++imageIndex;
  if (imageIndex < static_cast<int>(images.size())) {
    if (ComicsImage* image = images[static_cast<size_t>(imageIndex)].Get()) image->Appear();
    return;
  }
  if (OnFinished) OnFinished();
}

}  // namespace game
