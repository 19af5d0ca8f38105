#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

template <class T>
class TypeBuilder;
class Graphic;

// A pressable element: it tints its target graphic for its state (normal, highlighted while a pointer is on
// it, pressed, disabled) and raises onClick for a press and release on it with no drag between. It does
// nothing while it, or a canvas group above it, is not interactable.
class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
 public:
  std::string TypeName() const override { return "Button"; }

  bool interactable = true;
  Ref<Graphic> targetGraphic;  // none: the graphic on the button's own object
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  Event<> onClick;

  static void Reflect(TypeBuilder<Button>& type);

  // Its own flag and every canvas group above it (up to one that ignores its parents).
  bool IsInteractable() const;
  bool IsPressed() const { return pressCount > 0; }
  // The tint its state gives its graphic now.
  Color StateColor() const;

  void Update() override;
  void OnDisable() override;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

 private:
  Graphic* Target() const;
  void ApplyTint();

  int pressCount = 0;  // fingers holding it down
  int hoverCount = 0;  // fingers on it
};

}  // namespace engine
