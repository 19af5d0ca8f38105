#include "engine/render/ShaderSource.h"

namespace engine {

bool ShaderSource::Prepare(std::string_view fileText, ShaderStage stage, ShaderDialect dialect,
                           const std::vector<std::string>& defines, std::string& out, std::string& error) {
  // A byte-order mark from an editor would hide the version line.
  if (fileText.substr(0, 3) == "\xEF\xBB\xBF") fileText.remove_prefix(3);
  const size_t lineEnd = fileText.find('\n');
  std::string_view first = fileText.substr(0, lineEnd);
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  if (first != VERSION_LINE) {
    error = "the first line must be \"" + std::string(VERSION_LINE) + "\"";
    return false;
  }
  const std::string_view body = lineEnd == std::string_view::npos ? std::string_view() : fileText.substr(lineEnd + 1);

  out.clear();
  if (dialect == ShaderDialect::Glsl330) {
    out += VERSION_LINE;
    out += '\n';
  } else {
    out += "#version 300 es\n";
    if (stage == ShaderStage::Fragment) {
      out += "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
             "precision highp sampler2DShadow;\n";
    } else {
      out += "precision highp float;\nprecision highp int;\n";
    }
  }
  for (const std::string& define : defines) out += "#define " + define + "\n";
  out += "#line 2\n";
  out += body;
  return true;
}

ShaderDialect ShaderSource::NativeDialect() {
#if defined(__EMSCRIPTEN__)
  return ShaderDialect::GlslEs300;
#else
  return ShaderDialect::Glsl330;
#endif
}

}  // namespace engine
