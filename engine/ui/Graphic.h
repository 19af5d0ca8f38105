#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

namespace engine {

template <class T>
class TypeBuilder;
class RectTransform;
class UiMesh;
class UiResources;

// What a graphic needs while it adds itself to the frame's interface mesh.
struct UiDrawContext {
  UiResources* resources = nullptr;
  float alpha = 1.0f;  // the canvas groups' alpha above it, multiplied
  // From world space to the mesh's: identity on screen canvases (their world is the screen in pixels), into
  // the canvas's own plane on world-space canvases.
  Matrix4 worldToMesh{1.0f};
};

// Base of everything the interface draws (images, texts). It sits on an object with a RectTransform under a
// Canvas and draws into its rectangle, in hierarchy order (later siblings over earlier ones).
class Graphic : public Behaviour {
 public:
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  // Whether pointers hit it; a graphic that is not a target lets them through to what lies below.
  bool raycastTarget = true;

  static void Reflect(TypeBuilder<Graphic>& type);

  const Color& GetColor() const { return color; }
  void SetColor(const Color& value) { color = value; }
  // Multiplied into the colour when drawn: buttons tint their target graphic with it.
  const Color& Tint() const { return tint; }
  void SetTint(const Color& value) { tint = value; }
  // The colour as drawn, before canvas groups.
  Color DrawColor() const { return color * tint; }

  RectTransform* GetRectTransform() const;
  // Adds the graphic's triangles, its world corners taken through context.worldToMesh.
  virtual void Populate(UiMesh& mesh, const UiDrawContext& context) = 0;
  // Whether a screen point hits it (inside its rectangle by default).
  virtual bool HitTest(const Vector2& screenPoint) const;
  // On a world-space canvas: whether a camera's ray hits it, and how far along the ray.
  virtual bool HitTestRay(const Vector3& origin, const Vector3& direction, float& distance) const;

 private:
  Color tint{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
