#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Which GLSL the running GL takes.
enum class ShaderDialect { Glsl330, GlslEs300 };

enum class ShaderStage { Vertex, Fragment };

// Shader files are written once, in the common part of GLSL 3.30 and GLSL ES 3.00, and start with
// "#version 330 core". Loading replaces that line with the running target's preamble: the same line natively;
// on the web "#version 300 es" with default precisions. The defines a variant asks for follow the preamble,
// so "#ifdef" works in the body. Everything else is kept byte for byte, and the line numbers the driver
// reports are those of the file (a "#line 2" follows the inserted lines).
//
// A line `#include "NAME.glsl"` is replaced by that file (code several shaders share: lighting, the
// surface vertex stage). Included files have no version line and may include others. Driver messages name
// an included file's lines by its own numbers under source string 1, 2, ... in the order of inclusion, and
// the file's own lines under 0.
class ShaderSource {
 public:
  static constexpr std::string_view VERSION_LINE = "#version 330 core";
  // Files included within files, deepest.
  static constexpr int MAX_INCLUDE_DEPTH = 8;

  // Reads an included file by name: false when there is none.
  using IncludeReader = std::function<bool(const std::string& name, std::string& text)>;

  // Replaces every include line of fileText; false, with the reason (and the line) in error, when an include
  // cannot be read, is not a plain file name in quotes, or includes itself.
  static bool ExpandIncludes(std::string_view fileText, const IncludeReader& read, std::string& out,
                             std::string& error);

  // False, with the reason in error, when the text does not start with the version line.
  static bool Prepare(std::string_view fileText, ShaderStage stage, ShaderDialect dialect,
                      const std::vector<std::string>& defines, std::string& out, std::string& error);
  // The dialect of the build: GLSL ES on the web, desktop GLSL otherwise.
  static ShaderDialect NativeDialect();
};

}  // namespace engine
