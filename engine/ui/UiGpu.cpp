/*
 * Keeps the interface's vertex data and two atlas textures on the GPU and sets the state that
 * draws them. A frame calls Begin once, then Draw for each index range, then Finish; Begin creates
 * the GL objects on first use, sends atlas changes and refills both buffers before it selects the
 * shader. The versions and heights remembered between frames decide whether an atlas is skipped,
 * patched by rows or sent whole. Draw relies on the vertex array, program and textures Begin left
 * bound.
 */
#include "engine/ui/UiGpu.h"

#include <cstddef>

#include "engine/render/GlApi.h"
#include "engine/render/Shader.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiResources.h"

namespace engine {
namespace {
constexpr unsigned ATTRIBUTE_POSITION = 0;
constexpr unsigned ATTRIBUTE_UV = 1;
constexpr unsigned ATTRIBUTE_COLOR = 2;
constexpr unsigned ATTRIBUTE_PAGE = 3;

unsigned MakeTexture() {
  unsigned id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // No mipmaps are made, so GL's default mipmapped minification filter would leave the texture
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}
}  // namespace

UiGpu::~UiGpu() {
  if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
  if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
  if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
  if (spriteTexture) glDeleteTextures(1, &spriteTexture);
  if (glyphTexture) glDeleteTextures(1, &glyphTexture);
}

void UiGpu::EnsureObjects() {
  // vertexArray stands for all five objects, which are made together here rather than in the
  // constructor, so building a UiGpu needs no context.
  if (vertexArray) return;
  glGenVertexArrays(1, &vertexArray);
  glGenBuffers(1, &vertexBuffer);
  glGenBuffers(1, &indexBuffer);
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  // The vertex array records this binding, so Begin can fill the index buffer after binding only
  // the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(ATTRIBUTE_POSITION);
  glVertexAttribPointer(ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                        GlBufferOffset(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(ATTRIBUTE_UV);
  glVertexAttribPointer(ATTRIBUTE_UV, 2, GL_FLOAT, GL_FALSE, stride, GlBufferOffset(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(ATTRIBUTE_COLOR);
  // Normalised bytes: 255 reaches the shader as 1.0.
  glVertexAttribPointer(ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        GlBufferOffset(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(ATTRIBUTE_PAGE);
  glVertexAttribPointer(ATTRIBUTE_PAGE, 1, GL_FLOAT, GL_FALSE, stride, GlBufferOffset(offsetof(UiVertex, page)));
  glBindVertexArray(0);
  spriteTexture = MakeTexture();
  glyphTexture = MakeTexture();
}

namespace {
// Sends what changed since the last upload: the rows new glyphs or sprites went into, or the whole image when
// it grew (or changed more than its log keeps).
void UploadAtlas(unsigned texture, int width, int height, const uint8_t* pixels, int bytesPerTexel, uint64_t version,
                 const AtlasChanges& changes, uint64_t& uploadedVersion, int& uploadedHeight) {
  if (version == uploadedVersion) return;
  const GLenum format = bytesPerTexel == 4 ? GL_RGBA : GL_RED;
  const GLint internal = bytesPerTexel == 4 ? GL_RGBA8 : GL_R8;
  glBindTexture(GL_TEXTURE_2D, texture);
  int first = 0;
  int end = 0;
  // A new height needs new storage, and a false from RowsSince means the changed rows are not
  // known. Width is not compared, so an atlas must keep its width.
  if (height != uploadedHeight || !changes.RowsSince(uploadedVersion, first, end)) {
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    uploadedHeight = height;
  } else if (end > first) {
    // Whole rows go out: row 10 of a 1024-wide atlas with 4 bytes per texel begins at byte 40960.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width, end - first, format, GL_UNSIGNED_BYTE,
                    pixels + static_cast<size_t>(first) * width * bytesPerTexel);
  }
  uploadedVersion = version;
}
}  // namespace

void UiGpu::UploadAtlases() {
  UiResources& resources = UiResources::Shared();
  const SpriteAtlas& sprites = resources.Sprites();
  // The atlas rows are tightly packed; under the default alignment of 4, a one-byte atlas 510 wide
  // would be read as if its rows were 512 apart.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  UploadAtlas(spriteTexture, sprites.Width(), sprites.Height(), sprites.Pixels().data(), 4, sprites.Version(),
              sprites.Changes(), spriteVersion, spriteHeight);
  if (Font* font = resources.GetFont()) {
    const GlyphAtlas& glyphs = font->Atlas();
    UploadAtlas(glyphTexture, glyphs.Width(), glyphs.Height(), glyphs.Pixels().data(), 1, glyphs.Version(),
                glyphs.Changes(), glyphVersion, glyphHeight);
  } else if (glyphHeight == 0) {
    // Without a font the glyph sampler still gets one zero texel. Height 1 marks it as placed, and
    // a font atlas of another height later replaces it whole.
    const uint8_t empty = 0;
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);
    glyphHeight = 1;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void UiGpu::Begin(const UiMesh& mesh, Shader& shader, int width, int height) {
  EnsureObjects();
  UploadAtlases();
  glBindVertexArray(vertexArray);
  // A fresh store each time: the driver need not wait for the last draw to finish with the old one.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(UiVertex)), mesh.vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STREAM_DRAW);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The target's own alpha is kept by the zero and one factors, while colour mixes: a source alpha
  // of 0.25 gives a quarter source and three quarters frame.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glViewport(0, 0, width, height);
  shader.Use();
  BindAtlases(shader);
}

void UiGpu::BindAtlases(const Shader& shader) const {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, spriteTexture);
  Shader::SetInt(shader.Location("uSprites"), 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, glyphTexture);
  Shader::SetInt(shader.Location("uGlyphs"), 1);
}

void UiGpu::Draw(size_t first, size_t count) const {
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, GlBufferOffset(first * sizeof(uint32_t)));
}

void UiGpu::Finish() const {
  // Face culling and the viewport stay as Begin left them, so a following pass sets its own.
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace engine
