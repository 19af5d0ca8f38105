/*
 * Lays out trees of interface objects and gathers their graphics into flat lists for drawing.
 * UpdateLayout on a root canvas sets its rectangle and scale; LayOutChildren then goes down the
 * tree, parents first, passing on the combined group values and adding each graphic to the list of
 * the canvas that draws it. Populate only reads that list, so a layout has to come first. A
 * registry shared by all canvases supplies the ones to draw, in order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiMesh.h"

namespace engine {
namespace {
std::vector<Canvas*>& Registry() {
  // Built on first use, so it exists even for a canvas created during static initialization.
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

Canvas::Canvas() {
  registrySlot = Registry().size();
  Registry().push_back(this);
}

// Removes the canvas in constant time: the last one takes over its slot and learns the new index.
// Destroying A in A, B, C leaves C, B, so registry order is not creation order. The last canvas
// just overwrites itself before the pop.
Canvas::~Canvas() {
  auto& canvases = Registry();
  Canvas* last = canvases.back();
  canvases[registrySlot] = last;
  last->registrySlot = registrySlot;
  canvases.pop_back();
}

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
  type.Field("renderMode", &Canvas::renderMode, CanvasRenderMode::ScreenSpaceOverlay)
      .Field("sortingOrder", &Canvas::sortingOrder, 0)
      .Field("overrideSorting", &Canvas::overrideSorting, false);
}

const std::vector<Canvas*>& Canvas::AllCanvases() { return Registry(); }

// Only the presence of a canvas above is tested, not whether it is enabled.
bool Canvas::IsRootCanvas() const {
  for (const SceneObject* above = GetSceneObject().Parent(); above; above = above->Parent())
    if (above->GetComponent<Canvas>()) return false;
  return true;
}

bool Canvas::OverridesSorting() const { return overrideSorting && !IsRootCanvas(); }

std::vector<Canvas*> Canvas::RootCanvasesInOrder() {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : Registry())
    if (canvas->IsAttached() && !canvas->IsRemoved() && canvas->IsActiveAndEnabled() &&
        (canvas->overrideSorting || canvas->IsRootCanvas()))
      roots.push_back(canvas);
  // The creation sequence settles equal sorting orders, as std::sort is not stable and the
  // registry order shifts when canvases are destroyed.
  std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->CreationSequence() < b->CreationSequence();
  });
  return roots;
}

void Canvas::UpdateLayout(const Vector2& screenSize) {
  if (!IsRootCanvas()) return;
  elements.clear();
  screen = screenSize;
  SceneObject& object = GetSceneObject();
  RectTransform* root = object.GetComponent<RectTransform>();
  if (!root) root = &object.AddComponent<RectTransform>();
  if (IsWorldSpace()) {
    // A panel in the scene: its size is its own and its object's transform places it.
    scale = 1.0f;
    root->ApplyRootRect(root->sizeDelta);
  } else {
    const CanvasScaler* scaler = object.GetComponent<CanvasScaler>();
    scale = scaler ? scaler->ScaleFor(screenSize) : 1.0f;
    // The canvas sits on the screen: its pivot at the pivot's place in pixels, its units scaled to pixels.
    Transform& transform = object.GetTransform();
    // With a pivot of (0.5, 0.5) on a 1920 x 1080 screen, this is (960, 540).
    const Vector3 position(root->pivot * screenSize, 0.0f);
    // The setters run only on a difference, so an unchanged screen leaves the transform alone.
    if (transform.Position() != position) transform.SetPosition(position);
    if (transform.Rotation() != Quaternion(1.0f, 0.0f, 0.0f, 0.0f))
      transform.SetRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    if (transform.LocalScale() != Vector3(scale, scale, 1.0f)) transform.SetLocalScale(Vector3(scale, scale, 1.0f));
    // The rectangle is in canvas units: a 960 x 540 screen at scale 0.5 gives 1920 x 1080.
    root->ApplyRootRect(screenSize / scale);
  }

  float alpha = 1.0f;
  bool blocks = true;
  // The root's own group supplies the starting values. Groups on objects above the canvas are not
  // consulted, so ignoreParentGroups makes no difference here.
  if (const CanvasGroup* group = object.GetComponent<CanvasGroup>()) {
    alpha = group->alpha;
    blocks = group->blocksRaycasts;
  }
  for (Graphic* graphic : object.GetComponents<Graphic>())
    if (graphic->IsActiveAndEnabled()) elements.push_back({Ref<Graphic>(graphic), alpha, blocks});
  LayOutChildren(object, alpha, blocks, *this);
}

void Canvas::LayOutChildren(SceneObject& object, float alpha, bool blocks, Canvas& layer) {
  const RectTransform* parentRect = object.GetComponent<RectTransform>();
  if (!parentRect) return;
  // The group arranges its children before the loop computes their rectangles.
  if (LayoutGroup* group = object.GetComponent<LayoutGroup>()) group->Arrange();
  for (const auto& child : object.Children()) {
    SceneObject& childObject = *child;
    if (!childObject.ActiveInHierarchy() || childObject.IsDestroyed()) continue;
    RectTransform* rect = childObject.GetComponent<RectTransform>();
    if (!rect) continue;  // not an interface element: nothing below it is laid out either
    if (childObject.GetComponent<SafeArea>()) {
      // The insets are divided by scale to turn them into canvas units: 60 at scale 0.5 takes 120
      // units. The sizes stop at zero when the insets exceed the rectangle.
      const SafeAreaInsets& insets = CanvasScaler::GetSafeAreaInsets();
      const UiRect& full = parentRect->Rect();
      const UiRect inset{full.x + insets.left / scale, full.y + insets.bottom / scale,
                         std::max(full.width - (insets.left + insets.right) / scale, 0.0f),
                         std::max(full.height - (insets.top + insets.bottom) / scale, 0.0f)};
      // These fields are overwritten on each layout, so a SafeArea object fills the inset area
      // whatever anchors or offsets it was given.
      rect->anchorMin = Vector2(0.0f);
      rect->anchorMax = Vector2(1.0f);
      rect->sizeDelta = Vector2(0.0f);
      rect->anchoredPosition = Vector2(0.0f);
      rect->ApplyLayout(inset);
    } else {
      rect->ApplyLayout(parentRect->Rect());
    }
    float childAlpha = alpha;
    bool childBlocks = blocks;
    if (const CanvasGroup* group = childObject.GetComponent<CanvasGroup>()) {
      // Alphas multiply: 0.5 above and 0.5 here give 0.25, while ignoreParentGroups gives 0.5.
      childAlpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
      childBlocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
    }
    Canvas* childLayer = &layer;
    // UpdateLayout returns early for a nested canvas, so its list is emptied and its scale and
    // screen are filled in here. A disabled one gets no layer, and its graphics join the layer
    // above.
    if (Canvas* own = childObject.GetComponent<Canvas>(); own && own->overrideSorting && own->IsActiveAndEnabled()) {
      own->elements.clear();
      own->scale = scale;
      own->screen = screen;
      childLayer = own;
    }
    // Added before going deeper, so a parent's graphics come before its children's, and earlier
    // siblings before later ones.
    for (Graphic* graphic : childObject.GetComponents<Graphic>())
      if (graphic->IsActiveAndEnabled())
        childLayer->elements.push_back({Ref<Graphic>(graphic), childAlpha, childBlocks});
    // The group values carry on into a separate layer as well; only the list that receives the
    // graphics changes.
    LayOutChildren(childObject, childAlpha, childBlocks, *childLayer);
  }
}

void Canvas::Populate(UiMesh& mesh, UiResources& resources) const {
  // Screen canvases' world space is the screen in pixels; a world canvas's graphics go into its own plane.
  Matrix4 worldToMesh(1.0f);
  if (IsWorldSpace()) {
    const Matrix4& toWorld = GetTransform().LocalToWorldMatrix();
    if (glm::determinant(toWorld) == 0.0f) return;  // scaled flat: nothing to see, and no inverse
    worldToMesh = glm::inverse(toWorld);
  }
  for (const CanvasElement& element : elements) {
    Graphic* graphic = element.graphic.Get();
    // A fully faded element is skipped for drawing but stays in the list that Elements returns.
    if (!graphic || element.alpha <= 0.0f) continue;
    UiDrawContext context{&resources, element.alpha, worldToMesh};
    graphic->Populate(mesh, context);
  }
}

}  // namespace engine
