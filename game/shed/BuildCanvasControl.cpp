/*
 * Maps a build-screen button's click to one BuildCanvas method chosen by a reflected action value;
 * the subscription itself comes from ButtonBinding.
 */
#include "game/shed/BuildCanvasControl.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/shed/BuildCanvas.h"

namespace game {

void BuildCanvasControl::Reflect(engine::TypeBuilder<BuildCanvasControl>& type) {
  type.Field("action", &BuildCanvasControl::action, BuildAction::SaveAndExit)
      .Field("canvas", &BuildCanvasControl::canvas);
}

void BuildCanvasControl::Awake() {
  // A canvas assigned in the scene wins; the parent search only fills an empty reference.
  if (!canvas) canvas = GetSceneObject().GetComponentInParent<BuildCanvas>();
  ButtonBinding::Awake();
}

void BuildCanvasControl::Click() {
  BuildCanvas* screen = canvas.Get();
  if (!screen) return;
  // There is no default branch, so a stored value outside 0 to 6 makes the click do nothing.
  switch (action) {
    case BuildAction::PropellerLeft: screen->ChangePropellerLeft(); break;
    case BuildAction::PropellerRight: screen->ChangePropellerRight(); break;
    case BuildAction::WingsLeft: screen->ChangeWingsLeft(); break;
    case BuildAction::WingsRight: screen->ChangeWingsRight(); break;
    case BuildAction::ChainWheelLeft: screen->ChangeChainWheelLeft(); break;
    case BuildAction::ChainWheelRight: screen->ChangeChainWheelRight(); break;
    case BuildAction::SaveAndExit: screen->SaveAndExit(); break;
  }
}

}  // namespace game
