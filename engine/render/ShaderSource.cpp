/*
 * Prepares shader text for the driver in two separate steps. ExpandIncludes copies the text line
 * by line and recurses into included files, writing #line directives around each so that driver
 * messages still point at the right file and line. Prepare then checks the version line and swaps
 * it for the dialect's preamble and the defines. Expansion is purely textual: an include inside a
 * false #if is still read and pasted, and so must exist.
 */
#include "engine/render/ShaderSource.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {
namespace {

constexpr std::string_view INCLUDE = "#include";

// The quoted name of an include line, or "" when the line is no include; a malformed include sets error.
std::string IncludeName(std::string_view line, std::string& error) {
  const size_t start = line.find_first_not_of(" \t");
  // An empty result with error unset means an ordinary line. A commented-out include lands here
  // too, since its first characters are slashes.
  if (start == std::string_view::npos || line.substr(start, INCLUDE.size()) != INCLUDE) return "";
  std::string_view rest = line.substr(start + INCLUDE.size());
  const size_t open = rest.find('"');
  // Without an opening quote, close becomes npos as well, so the one test below covers both
  // missing quotes and runs before open is used in substr.
  const size_t close = open == std::string_view::npos ? open : rest.find('"', open + 1);
  // Nothing but blanks may stand around the quoted name, so even a trailing comment is refused.
  // The carriage return is allowed because splitting at '\n' leaves it on lines with Windows
  // endings.
  if (close == std::string_view::npos || rest.substr(0, open).find_first_not_of(" \t") != std::string_view::npos ||
      rest.substr(close + 1).find_first_not_of(" \t\r") != std::string_view::npos) {
    error = "an include takes one file name in double quotes";
    return "";
  }
  std::string name(rest.substr(open + 1, close - open - 1));
  // Only files beside the shaders: no folders, no way out of the shader folder.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos) {
    error = "an include names a file of the shader folder: \"" + name + "\" is not one";
    return "";
  }
  return name;
}

// One instance serves the whole recursion. The open list grows and shrinks with the nesting, while
// sourceStrings only counts up, so no two inclusions share a number.
struct Expansion {
  const ShaderSource::IncludeReader& read;
  std::vector<std::string> open;  // the files being included, outermost first
  int sourceStrings = 0;
};

// Appends the expansion of text to out, where sourceString is the number of the file text came
// from. On failure out holds a partial result, which ExpandIncludes discards.
bool Expand(std::string_view text, int sourceString, Expansion& state, std::string& out, std::string& error) {
  int lineNumber = 0;
  size_t position = 0;
  while (position < text.size()) {
    // A last line without a newline ends at text.size(), since find returns npos there. Text that
    // ends in a newline yields no extra empty line.
    const size_t end = std::min(text.find('\n', position), text.size());
    const std::string_view line = text.substr(position, end - position);
    position = end + 1;
    ++lineNumber;
    std::string problem;
    const std::string name = IncludeName(line, problem);
    auto fail = [&](const std::string& why) {
      error = fmt::format("line {}: {}", lineNumber, why);
      for (auto it = state.open.rbegin(); it != state.open.rend(); ++it) error.insert(0, ": ").insert(0, *it);
      return false;
    };
    if (!problem.empty()) return fail(problem);
    if (name.empty()) {
      out.append(line);
      out += '\n';
      continue;
    }
    // Looks at the files open now, not at those already finished, so including one file twice in a
    // row is allowed and pastes it twice.
    if (std::find(state.open.begin(), state.open.end(), name) != state.open.end())
      return fail("\"" + name + "\" includes itself");
    // With the limit at 8, eight files may be open inside each other and a ninth is refused.
    if (static_cast<int>(state.open.size()) >= ShaderSource::MAX_INCLUDE_DEPTH)
      return fail("includes nest deeper than " + std::to_string(ShaderSource::MAX_INCLUDE_DEPTH));
    std::string included;
    if (!state.read(name, included)) return fail("cannot read the include \"" + name + "\"");
    // Numbered before recursing: if the main file includes A, A includes B, and the main file then
    // includes C, they get 1, 2 and 3.
    const int string = ++state.sourceStrings;
    out += "#line 1 " + std::to_string(string) + "\n";
    state.open.push_back(name);
    // The inner call has already written the full file chain into error, so it is passed up
    // unchanged.
    if (!Expand(included, string, state, out, error)) return false;
    state.open.pop_back();
    out += "#line " + std::to_string(lineNumber + 1) + " " + std::to_string(sourceString) + "\n";
  }
  return true;
}

}  // namespace

bool ShaderSource::ExpandIncludes(std::string_view fileText, const IncludeReader& read, std::string& out,
                                  std::string& error) {
  out.clear();
  Expansion state{read, {}, 0};
  std::string expanded;
  if (!Expand(fileText, 0, state, expanded, error)) return false;
  // Keep the file's own ending: a last line without a newline stays without one.
  if (!fileText.empty() && fileText.back() != '\n' && !expanded.empty()) expanded.pop_back();
  // Assigned last, so that a failed expansion leaves out empty instead of half filled.
  out = std::move(expanded);
  return true;
}

bool ShaderSource::Prepare(std::string_view fileText, ShaderStage stage, ShaderDialect dialect,
                           const std::vector<std::string>& defines, std::string& out, std::string& error) {
  // A byte-order mark from an editor would hide the version line.
  if (fileText.substr(0, 3) == "\xEF\xBB\xBF") fileText.remove_prefix(3);
  const size_t lineEnd = fileText.find('\n');
  std::string_view first = fileText.substr(0, lineEnd);
  // A file with Windows line endings would otherwise fail the exact comparison below.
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
    // GLSL ES gives fragment shaders no default precision for float or sampler2DShadow, so a
    // shader using them without these lines would not compile.
    if (stage == ShaderStage::Fragment) {
      out +=
          "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
          "precision highp sampler2DShadow;\n";
    } else {
      out += "precision highp float;\nprecision highp int;\n";
    }
  }
  // Each define is a name with an optional value: "MAX_ADDITIONAL_LIGHTS 8" becomes "#define
  // MAX_ADDITIONAL_LIGHTS 8".
  for (const std::string& define : defines) out += "#define " + define + "\n";
  // Natively with two defines, this directive is the fourth line of the output, and the body after
  // it counts from 2 again, as in the file.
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
