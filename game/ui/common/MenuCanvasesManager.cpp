/*
 * Hides, once at start, each MenuCanvas that its object's child search finds.
 */
#include "game/ui/common/MenuCanvasesManager.h"

#include "game/ui/common/MenuCanvas.h"

namespace game {

void MenuCanvasesManager::Start() {
  for (MenuCanvas* screen : GetSceneObject().GetComponentsInChildren<MenuCanvas>()) screen->Hide();
}

}  // namespace game
