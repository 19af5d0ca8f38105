#pragma once
#include "engine/ui/SpriteAtlas.h"

namespace engine {

class Font;

// What every canvas draws from: the font (with its glyph atlas) and the sprite atlas. One set serves the
// whole process; the renderer uploads the atlases when they change.
class UiResources {
 public:
  static UiResources& Shared();

  // Null when no font could be opened (texts then draw nothing).
  Font* GetFont() const;
  SpriteAtlas& Sprites() { return sprites; }

 private:
  SpriteAtlas sprites;
};

}  // namespace engine
