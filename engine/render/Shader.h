#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/MathTypes.h"

namespace engine {

// The uniforms the renderer itself sets, by the names shaders declare them with (see content/shaders/README.md).
// Their locations are looked up once per program.
enum class BuiltinUniform : uint8_t {
  ViewProjection,             // mat4 uViewProjection
  CameraPosition,             // vec3 uCameraPosition
  LightDirection,             // vec3 uLightDirection: the way the light travels, world space
  LightColor,                 // vec3 uLightColor: colour × intensity
  AmbientSky,                 // vec3 uAmbientSky: ambient light from above
  AmbientGround,              // vec3 uAmbientGround: ambient light from below
  FogColor,                   // vec3 uFogColor
  FogParams,                  // vec4 uFogParams: density, start distance, max opacity, on (0/1)
  ShadowMatrix,               // mat4 uShadowMatrix: world to shadow-map texture space
  ShadowMap,                  // sampler2DShadow uShadowMap
  ShadowParams,               // vec4 uShadowParams: strength, texel size (uv), on (0/1), normal offset (m)
  ShadowFade,                 // vec2 uShadowFade: camera distances where shadows start to fade and are gone
  Time,                       // float uTime: game time, seconds
  Color,                      // vec4 uColor: the material's colour
  Emission,                   // vec3 uEmission: light the material gives off itself
  UseVertexColor,             // float uUseVertexColor (0/1)
  FlatShading,                // float uFlatShading (0/1): face normals from screen derivatives
  MainTexture,                // sampler2D uTexture (a white texel when the material has none)
  ScreenRect,                 // vec4 uScreenRect: overlay rectangle in normalised device coordinates
  InverseViewProjection,      // mat4 uInverseViewProjection
  SkyZenith,                  // vec3 uSkyZenith
  SkyHorizon,                 // vec3 uSkyHorizon
  SkyGround,                  // vec3 uSkyGround
  SkyParams,                  // vec4 uSkyParams: disc size (cos), glow, star density, star brightness
  SkyDiscColor,               // vec3 uSkyDiscColor
  ShadowSoft,                 // float uShadowSoft: 1 for soft shadow edges (four taps), 0 for one tap
  AdditionalLightCount,       // int uAdditionalLightCount: lights in the arrays below for this draw
  AdditionalLightPositions,   // vec4 uAdditionalLightPositions[]: xyz place, w 1; w 0: xyz towards a directional light
  AdditionalLightColors,      // vec4 uAdditionalLightColors[]: rgb colour × intensity
  AdditionalLightDirections,  // vec4 uAdditionalLightDirections[]: xyz the way a spot light shines
  AdditionalLightFalloffs,    // vec4 uAdditionalLightFalloffs[]: 1/range², cone scale, cone offset
  DepthTexture,               // sampler2D uDepthTexture: a pass's source depth (unit 2)
  Count
};

// A linked GL program. Compiled from prepared sources (ShaderSource); a failed compile or link says which
// stage and quotes the driver.
class Shader {
 public:
  // Vertex attribute slots every shader and mesh agree on.
  static constexpr unsigned ATTRIBUTE_POSITION = 0;
  static constexpr unsigned ATTRIBUTE_NORMAL = 1;
  static constexpr unsigned ATTRIBUTE_COLOR = 2;
  static constexpr unsigned ATTRIBUTE_UV = 3;
  static constexpr unsigned ATTRIBUTE_MODEL = 4;  // mat4 per instance: slots 4 to 7

  // Null, with the reason in error, when it does not compile or link.
  static std::unique_ptr<Shader> Compile(std::string name, const std::string& vertexSource,
                                         const std::string& fragmentSource, std::string& error);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& Name() const { return name; }
  unsigned Program() const { return program; }
  void Use() const;

  int Location(BuiltinUniform uniform) const { return builtins[static_cast<size_t>(uniform)]; }
  // Any uniform by name (custom shaders' own); −1 when the program has none by that name.
  int Location(std::string_view uniformName) const;

  // Setters on the program in use; a location of −1 is ignored, as GL does.
  static void SetFloat(int location, float value);
  static void SetInt(int location, int value);
  static void SetVector2(int location, const Vector2& value);
  static void SetVector3(int location, const Vector3& value);
  static void SetVector4(int location, const Vector4& value);
  static void SetMatrix4(int location, const Matrix4& value);
  // count consecutive elements of an array uniform from its first.
  static void SetVector4Array(int location, const Vector4* values, int count);

 private:
  Shader(std::string name, unsigned program);
  std::string name;
  unsigned program;
  std::array<int, static_cast<size_t>(BuiltinUniform::Count)> builtins{};
  mutable std::map<std::string, int, std::less<>> named;
};

}  // namespace engine
