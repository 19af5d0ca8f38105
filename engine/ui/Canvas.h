#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class TypeBuilder;
class Graphic;
class UiMesh;
class UiResources;

// A graphic of a canvas as the last layout found it, in drawing order, with what the canvas groups above it
// made of it.
struct CanvasElement {
  Ref<Graphic> graphic;  // weak: an object freed at once (DestroyImmediate) reads as absent
  float alpha;
  bool blocksRaycasts;
};

enum class CanvasRenderMode : uint8_t {
  ScreenSpaceOverlay,  // over the 3D view, covering the screen
  WorldSpace,          // a panel in the 3D world (labels over objects)
};

// The root of an interface. A screen-space canvas is drawn over the 3D view: its object's RectTransform
// covers the whole screen (in canvas units, see CanvasScaler) and the elements below are laid out inside it.
// Screen canvases draw in ascending sortingOrder (then in the order they were created), each over the ones
// before, and pointers meet the top one first. A canvas below another canvas is part of that one, unless it
// overrides the sorting: then its object and everything below it are laid out with the canvas above but drawn,
// and hit, as a layer of their own at its sortingOrder (an element lifted over the rest of its screen, say).
//
// A world-space canvas is a flat panel in the scene: laid out in its own RectTransform's size (canvas units)
// and placed by its object's world pose and scale (a scale of 0.001 makes a unit a millimetre). Every camera
// that draws its layer draws it after the opaque objects, hidden by what stands in front and blended over
// what is behind, farther canvases first; CanvasScaler does not apply to it. Pointers reach it through the
// main camera, after every screen canvas (see EventSystem).
class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;
  std::string TypeName() const override { return "Canvas"; }

  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  // Only for a canvas below another: draw at this canvas's sortingOrder rather than as part of that one.
  bool overrideSorting = false;

  static void Reflect(TypeBuilder<Canvas>& type);

  // Every canvas that exists (attached or not, active or not).
  static const std::vector<Canvas*>& AllCanvases();
  // The active, enabled canvases that draw as layers of their own, in drawing order: the root canvases and
  // the nested ones that override the sorting.
  static std::vector<Canvas*> RootCanvasesInOrder();
  bool IsRootCanvas() const;
  bool IsWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
  // A nested canvas that draws as a layer of its own.
  bool OverridesSorting() const;

  // Lays the canvas out for a screen of that many pixels: scale, rectangles, layout groups and safe areas, and
  // collects its graphics in drawing order (those below a canvas that overrides the sorting go to that one).
  // Nothing for a nested canvas: the root above it lays it out. A world-space canvas keeps its own size and
  // pose.
  void UpdateLayout(const Vector2& screenSize);
  float ScaleFactor() const { return scale; }
  const std::vector<CanvasElement>& Elements() const { return elements; }
  // Adds the canvas's graphics to the frame's mesh, as of the last layout: on the screen in pixels, or for a
  // world-space canvas in its own units (its object's local plane; draw them with its LocalToWorldMatrix).
  void Populate(UiMesh& mesh, UiResources& resources) const;

 private:
  void LayOutChildren(class SceneObject& object, float alpha, bool blocks, Canvas& layer);

  std::vector<CanvasElement> elements;
  float scale = 1.0f;
  Vector2 screen{0.0f};
  size_t registrySlot = 0;
};

}  // namespace engine
