#pragma once

namespace engine {

// Registers the interface's content types: the components ("RectTransform", "Canvas", "CanvasScaler",
// "CanvasGroup", "SafeArea", "Image", "RawImage", "Text", "Button",
// "LayoutGroup"), their enumerations, and sprites with
// their file kind "sprite". Call before loading content; calling again is harmless.
void RegisterUiTypes();

}  // namespace engine
