/*
 * Checks how shader text is made ready before any GL call. ExpandIncludes splices in included
 * files through a reader that the caller supplies, and it leaves the version line in place.
 * Prepare needs that line first and swaps it for the preamble of the target dialect and stage.
 * Both write #line directives so that compiler messages still point at the author's lines.
 * ShaderLibrary, which reads the files from a folder, is checked for how it reports failures to
 * the log.
 */
#include "engine/render/ShaderSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/ShaderLibrary.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::ShaderDialect;
using engine::ShaderSource;
using engine::ShaderStage;

TEST(RenderShaderSourceTest, TheVersionLineBecomesTheTargetsPreambleWithDefinesAfterIt) {
  const std::string file = "#version 330 core\r\nuniform vec4 uColor;\nvoid main() {}\n";
  std::string out, error;
  ASSERT_TRUE(ShaderSource::Prepare(file, ShaderStage::Fragment, ShaderDialect::GlslEs300, {"TEXTURED"}, out, error));
  EXPECT_EQ(
      out,
      "#version 300 es\n"
      "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\nprecision highp sampler2DShadow;\n"
      "#define TEXTURED\n"
      "#line 2\n"
      "uniform vec4 uColor;\nvoid main() {}\n");

  // Reuses the string from the first call, so the exact match also shows that Prepare replaces the
  // old output and does not append to it.
  ASSERT_TRUE(ShaderSource::Prepare(file, ShaderStage::Vertex, ShaderDialect::Glsl330, {}, out, error));
  EXPECT_EQ(out, "#version 330 core\n#line 2\nuniform vec4 uColor;\nvoid main() {}\n");
}

TEST(RenderShaderSourceTest, AFileWithoutTheVersionLineIsRefused) {
  std::string out, error;
  // An empty file, no version line, a different version, and the right line with spaces before it:
  // the match has to be exact and at the very start.
  for (const char* text : {"", "void main() {}\n", "#version 300 es\nvoid main() {}\n", "  #version 330 core\n"}) {
    EXPECT_FALSE(ShaderSource::Prepare(text, ShaderStage::Vertex, ShaderDialect::Glsl330, {}, out, error)) << text;
    EXPECT_EQ(error, "the first line must be \"#version 330 core\"");
  }
  // An editor's byte-order mark is not a reason to refuse.
  EXPECT_TRUE(ShaderSource::Prepare("\xEF\xBB\xBF#version 330 core\nvoid main() {}\n", ShaderStage::Vertex,
                                    ShaderDialect::Glsl330, {}, out, error));
}

TEST(RenderShaderSourceTest, IncludesAreReplacedByTheirFilesWithLineNumbersKept) {
  const std::map<std::string, std::string> files = {
      {"light.glsl", "uniform vec3 uLight;\n#include \"math.glsl\"\nvec3 Lit() { return uLight; }\n"},
      {"math.glsl", "float Square(float x) { return x * x; }\n"},
      {"loop.glsl", "#include \"loop.glsl\"\n"},
  };
  // Returning false means the name is unknown, which ExpandIncludes turns into its "cannot read
  // the include" error.
  const ShaderSource::IncludeReader read = [&](const std::string& name, std::string& text) {
    const auto found = files.find(name);
    if (found == files.end()) return false;
    text = found->second;
    return true;
  };
  std::string out, error;
  ASSERT_TRUE(
      ShaderSource::ExpandIncludes("#version 330 core\n  #include \"light.glsl\"\nvoid main() {}\n", read, out, error))
      << error;
  EXPECT_EQ(out,
            "#version 330 core\n"
            "#line 1 1\n"
            "uniform vec3 uLight;\n"
            "#line 1 2\n"
            "float Square(float x) { return x * x; }\n"
            "#line 3 1\n"
            "vec3 Lit() { return uLight; }\n"
            "#line 3 0\n"
            "void main() {}\n");

  struct Case {
    const char* text;
    const char* error;
  };
  // An error inside an included file starts with that file's name, as in the loop case, while one
  // in the root text starts with the line alone. The "../" name has its own message, distinct from
  // that of a file that cannot be read.
  const Case cases[] = {
      {"a\n#include \"none.glsl\"\n", "line 2: cannot read the include \"none.glsl\""},
      {"#include \"loop.glsl\"\n", "loop.glsl: line 1: \"loop.glsl\" includes itself"},
      {"#include \"../secret.glsl\"\n",
       "line 1: an include names a file of the shader folder: \"../secret.glsl\" is not one"},
      {"#include <math.glsl>\n", "line 1: an include takes one file name in double quotes"},
      {"#include \"math.glsl\" extra\n", "line 1: an include takes one file name in double quotes"},
  };
  for (const Case& bad : cases) {
    EXPECT_FALSE(ShaderSource::ExpandIncludes(bad.text, read, out, error)) << bad.text;
    EXPECT_EQ(error, bad.error);
  }
}

TEST(RenderShaderSourceTest, AMissingShaderIsReportedOnceWithItsFile) {
  engine::LogCapture log;
  testing_support::TempDirectory directory;
  {
    // The inner scope closes the stream, so the text is on disk before the library reads it.
    std::ofstream vert(directory.Path() / "bad.vert");
    vert << "void main() {}\n";  // no version line
  }
  // No GL is needed to find out that files are missing or malformed: nothing gets compiled.
  engine::ShaderLibrary library(directory.Path());
  EXPECT_EQ(library.Get("nope"), nullptr);
  // The second request for the same name must return null again without logging, so three calls
  // leave two errors.
  EXPECT_EQ(library.Get("nope"), nullptr);
  EXPECT_EQ(library.Get("bad"), nullptr);
  const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "Shader 'nope': cannot read " + (directory.Path() / "nope.vert").string());
  EXPECT_EQ(errors[1], "Shader 'bad': " + (directory.Path() / "bad.vert").string() +
                           ": the first line must be \"#version 330 core\"");
}

}  // namespace
