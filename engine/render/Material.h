#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"

namespace engine {

// How a surface is drawn: a shader by name (from content/shaders) and its inputs. The built-in "lit" shader
// reads all of the fields below; custom shaders read what they need, plus any named properties set here.
//
// Materials are shared: every renderer that holds the same material draws with it, and renderers sharing
// a mesh and a material are drawn together in one instanced call. Copy one (Clone) to change it for a single
// object.
class Material {
 public:
  using Property = std::variant<float, int, Vector2, Vector3, Vector4, Matrix4>;

  static constexpr int QUEUE_OPAQUE = 2000;
  static constexpr int QUEUE_TRANSPARENT = 3000;

  explicit Material(std::string shaderName = "lit");
  std::shared_ptr<Material> Clone() const;

  std::string name;
  std::string shaderName;
  // Multiplies the vertex colours (when used) and the texture.
  Color color{1.0f};
  // Light the surface gives off itself, added after lighting (lit windows, the moon).
  Color emission{0.0f, 0.0f, 0.0f, 1.0f};
  bool useVertexColor = true;
  // Face normals from the screen-space slope of the surface: the low-poly look even on meshes with shared
  // (smoothed) vertices, such as the terrain.
  bool flatShading = false;
  std::shared_ptr<Texture> texture;
  // Blended over what is behind, drawn after every opaque object, furthest first, without writing depth.
  bool transparent = false;
  // A transparent material adds its light (times its alpha) to what is behind instead of covering it: glows,
  // light streaks.
  bool additive = false;
  // Both sides drawn (leaves, flags, cloth).
  bool doubleSided = false;
  // Fog applies (off for the sky's own objects).
  bool fog = true;
  // Within opaque or transparent, lower queues draw first.
  int renderQueue = QUEUE_OPAQUE;

  int RenderQueue() const { return transparent ? std::max(renderQueue, QUEUE_TRANSPARENT) : renderQueue; }

  // Named inputs for custom shaders, set on the program when the material is bound.
  void SetFloat(const std::string& property, float value) { properties[property] = value; }
  void SetInt(const std::string& property, int value) { properties[property] = value; }
  void SetVector(const std::string& property, const Vector4& value) { properties[property] = value; }
  void SetColor(const std::string& property, const Color& value) { properties[property] = Vector4(value); }
  void SetMatrix(const std::string& property, const Matrix4& value) { properties[property] = value; }
  const std::map<std::string, Property>& Properties() const { return properties; }
  bool HasProperty(const std::string& property) const { return properties.count(property) != 0; }
  // A float property's value; fallback when it is unset or not a float.
  float GetFloat(const std::string& property, float fallback = 0.0f) const;

 private:
  std::map<std::string, Property> properties;
};

}  // namespace engine
