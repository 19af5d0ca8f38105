/*
 * Gives the interface's enumerations and classes the names under which content refers to them, all
 * through the static TypeRegistry. One function does it in a straight run: the enumerations first,
 * each as a list of name and value pairs, then the classes by name, with the sprite file kind
 * right after the sprite class.
 */
#include "engine/ui/UiTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiTypes() {
  // Each name is its enumerator in lower camel case, so RoundedRect becomes "roundedRect". The
  // pairs are written by hand: an enumerator added to the enum has no name here until a pair is
  // added for it.
  TypeRegistry::RegisterEnum<SpriteShapeKind>("SpriteShapeKind", {{"rect", SpriteShapeKind::Rect},
                                                                  {"roundedRect", SpriteShapeKind::RoundedRect},
                                                                  {"circle", SpriteShapeKind::Circle},
                                                                  {"ring", SpriteShapeKind::Ring},
                                                                  {"polygon", SpriteShapeKind::Polygon}});
  // The string argument is the registered name and is separate from the template argument, so
  // renaming the C++ enum alone leaves the name that content sees as it was.
  TypeRegistry::RegisterEnum<CanvasScaleMode>("CanvasScaleMode",
                                              {{"constantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                               {"scaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
  TypeRegistry::RegisterEnum<CanvasScreenMatchMode>(
      "CanvasScreenMatchMode",
      {{"matchWidthOrHeight", CanvasScreenMatchMode::MatchWidthOrHeight}, {"expand", CanvasScreenMatchMode::Expand}});
  // This choice decides who draws a canvas: the world-space ones go through WorldCanvasRenderPass,
  // which skips the others.
  TypeRegistry::RegisterEnum<CanvasRenderMode>(
      "CanvasRenderMode",
      {{"screenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay}, {"worldSpace", CanvasRenderMode::WorldSpace}});
  TypeRegistry::RegisterEnum<ImageType>(
      "ImageType", {{"simple", ImageType::Simple}, {"sliced", ImageType::Sliced}, {"filled", ImageType::Filled}});
  TypeRegistry::RegisterEnum<FillMethod>("FillMethod", {{"horizontal", FillMethod::Horizontal},
                                                        {"vertical", FillMethod::Vertical},
                                                        {"radial360", FillMethod::Radial360}});
  TypeRegistry::RegisterEnum<HorizontalAlignment>("HorizontalAlignment",
                                                  {{"left", HorizontalAlignment::Left},
                                                   {"center", HorizontalAlignment::Center},
                                                   {"right", HorizontalAlignment::Right},
                                                   {"justified", HorizontalAlignment::Justified}});
  // The halfway value is "middle" here but "center" in HorizontalAlignment, so the two sets of
  // names cannot be swapped.
  TypeRegistry::RegisterEnum<VerticalAlignment>(
      "VerticalAlignment",
      {{"top", VerticalAlignment::Top}, {"middle", VerticalAlignment::Middle}, {"bottom", VerticalAlignment::Bottom}});
  TypeRegistry::RegisterEnum<LayoutAxis>(
      "LayoutAxis",
      {{"vertical", LayoutAxis::Vertical}, {"horizontal", LayoutAxis::Horizontal}, {"grid", LayoutAxis::Grid}});
  // The row comes first and the column second, giving three rows of three. The halfway row is
  // "middle" and the halfway column "center", so the exact centre is "middleCenter".
  TypeRegistry::RegisterEnum<LayoutAlignment>("LayoutAlignment", {{"upperLeft", LayoutAlignment::UpperLeft},
                                                                  {"upperCenter", LayoutAlignment::UpperCenter},
                                                                  {"upperRight", LayoutAlignment::UpperRight},
                                                                  {"middleLeft", LayoutAlignment::MiddleLeft},
                                                                  {"middleCenter", LayoutAlignment::MiddleCenter},
                                                                  {"middleRight", LayoutAlignment::MiddleRight},
                                                                  {"lowerLeft", LayoutAlignment::LowerLeft},
                                                                  {"lowerCenter", LayoutAlignment::LowerCenter},
                                                                  {"lowerRight", LayoutAlignment::LowerRight}});
  TypeRegistry::Register<Sprite>("Sprite");
  // The second argument names the class registered just above, so the two strings have to stay the
  // same.
  TypeRegistry::RegisterFileKind("sprite", "Sprite");
  // The components follow. Each string equals its class name, and content that names a component
  // depends on it, so changing a string means changing that content as well.
  TypeRegistry::Register<RectTransform>("RectTransform");
  TypeRegistry::Register<Canvas>("Canvas");
  TypeRegistry::Register<CanvasScaler>("CanvasScaler");
  TypeRegistry::Register<CanvasGroup>("CanvasGroup");
  TypeRegistry::Register<SafeArea>("SafeArea");
  TypeRegistry::Register<Image>("Image");
  TypeRegistry::Register<RawImage>("RawImage");
  TypeRegistry::Register<Text>("Text");
  TypeRegistry::Register<Button>("Button");
  TypeRegistry::Register<LayoutGroup>("LayoutGroup");
  TypeRegistry::Register<EventTrigger>("EventTrigger");
}

}  // namespace engine
