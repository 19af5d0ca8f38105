/*
 * Creates the shared resource set on first use and passes on the default font.
 */
#include "engine/ui/UiResources.h"

#include "engine/ui/Font.h"

namespace engine {

UiResources& UiResources::Shared() {
  static UiResources resources;
  return resources;
}

Font* UiResources::GetFont() const { return Font::Default(); }

}  // namespace engine
