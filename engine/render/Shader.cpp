/*
 * Compiles and links GL programs and sets their uniforms. Compile builds both stages, fixes the
 * attribute slots, links, and wraps the program in a Shader only on success; the constructor then
 * looks up the built-in uniforms and assigns the sampler units. Other uniforms are found by name
 * on demand and remembered. The setters act on whichever program is in use, so Use comes before
 * them.
 */
#include "engine/render/Shader.h"

#include <glm/gtc/type_ptr.hpp>
#include <iterator>
#include <vector>

#include "engine/render/GlApi.h"

namespace engine {
namespace {

// Entry i names the uniform whose BuiltinUniform value is i, so the order must follow the enum:
// MainTexture is 17, and entry 17 is "uTexture". The assert below compares only the counts, not
// the order.
constexpr const char* BUILTIN_NAMES[] = {
    "uViewProjection",
    "uCameraPosition",
    "uLightDirection",
    "uLightColor",
    "uAmbientSky",
    "uAmbientGround",
    "uFogColor",
    "uFogParams",
    "uShadowMatrix",
    "uShadowMap",
    "uShadowParams",
    "uShadowFade",
    "uTime",
    "uColor",
    "uEmission",
    "uUseVertexColor",
    "uFlatShading",
    "uTexture",
    "uScreenRect",
    "uInverseViewProjection",
    "uSkyZenith",
    "uSkyHorizon",
    "uSkyGround",
    "uSkyParams",
    "uSkyDiscColor",
    "uShadowSoft",
    "uAdditionalLightCount",
    "uAdditionalLightPositions",
    "uAdditionalLightColors",
    "uAdditionalLightDirections",
    "uAdditionalLightFalloffs",
    "uDepthTexture",
};
static_assert(std::size(BUILTIN_NAMES) == static_cast<size_t>(BuiltinUniform::Count), "one name per built-in uniform");

// Shaders and programs have separate GL queries for the same log, hence the flag.
std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length includes the terminating zero, so 1 means an empty log.
  if (length <= 1) return "(no message from the driver)";
  std::vector<char> text(static_cast<size_t>(length));
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string message(text.data());
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  return message;
}

// Returns 0 on failure, a name GL never gives a shader, with the stage and the driver's message in
// error.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// Each failure path deletes what was made before it, so a null result leaves no GL objects behind.
// On success error is not touched, so callers should test the pointer and not the text.
std::unique_ptr<Shader> Shader::Compile(std::string name, const std::string& vertexSource,
                                        const std::string& fragmentSource, std::string& error) {
  const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, error);
  if (!vertex) return nullptr;
  const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return nullptr;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // The shared slots, whether or not a shader also says so with layout qualifiers.
  glBindAttribLocation(program, ATTRIBUTE_POSITION, "aPosition");
  glBindAttribLocation(program, ATTRIBUTE_NORMAL, "aNormal");
  glBindAttribLocation(program, ATTRIBUTE_COLOR, "aColor");
  glBindAttribLocation(program, ATTRIBUTE_UV, "aUv");
  // A mat4 attribute fills four consecutive slots, here 4 to 7. Bindings take effect at the next
  // link, so they must all come before glLinkProgram.
  glBindAttribLocation(program, ATTRIBUTE_MODEL, "aModel");
  glLinkProgram(program);
  // The linked program keeps its own code. Detaching first lets the deletes free the stages at
  // once instead of when the program goes.
  glDetachShader(program, vertex);
  glDetachShader(program, fragment);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = "link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<Shader>(new Shader(std::move(name), program));
}

// Uniforms the program lacks get −1, which the setters skip. The new program is left in use, so
// whoever compiles a shader between draws must call Use again on their own.
Shader::Shader(std::string name, unsigned program) : name(std::move(name)), program(program) {
  for (size_t i = 0; i < builtins.size(); ++i) builtins[i] = glGetUniformLocation(program, BUILTIN_NAMES[i]);
  // Samplers take fixed units: 0 the material's texture, 1 the shadow map, 2 a pass's source depth.
  glUseProgram(program);
  // Samplers start at unit 0. Left there, the shadow sampler and the plain texture would share a
  // unit, and GL refuses to draw with two sampler types on one.
  SetInt(Location(BuiltinUniform::MainTexture), 0);
  SetInt(Location(BuiltinUniform::ShadowMap), 1);
  SetInt(Location(BuiltinUniform::DepthTexture), 2);
}

Shader::~Shader() { glDeleteProgram(program); }

void Shader::Use() const { glUseProgram(program); }

// The lookup takes the view as it is; a string is built only on a miss, as GL needs a terminated
// name. A result of −1 is remembered too, so a missing uniform costs one GL query.
int Shader::Location(std::string_view uniformName) const {
  const auto found = named.find(uniformName);
  if (found != named.end()) return found->second;
  const std::string key(uniformName);
  const int location = glGetUniformLocation(program, key.c_str());
  named.emplace(key, location);
  return location;
}

void Shader::SetFloat(int location, float value) {
  if (location >= 0) glUniform1f(location, value);
}
void Shader::SetInt(int location, int value) {
  if (location >= 0) glUniform1i(location, value);
}
void Shader::SetVector2(int location, const Vector2& value) {
  if (location >= 0) glUniform2f(location, value.x, value.y);
}
void Shader::SetVector3(int location, const Vector3& value) {
  if (location >= 0) glUniform3f(location, value.x, value.y, value.z);
}
void Shader::SetVector4(int location, const Vector4& value) {
  if (location >= 0) glUniform4f(location, value.x, value.y, value.z, value.w);
}
void Shader::SetMatrix4(int location, const Matrix4& value) {
  // GL_FALSE means no transpose: glm already stores matrices by column, as GL expects.
  if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}
void Shader::SetVector4Array(int location, const Vector4* values, int count) {
  // The count check also keeps values[0] from being touched when there are no elements, so a null
  // pointer with count 0 is fine.
  if (location >= 0 && count > 0) glUniform4fv(location, count, glm::value_ptr(values[0]));
}

}  // namespace engine
