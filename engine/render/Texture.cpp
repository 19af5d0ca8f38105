/*
 * Puts RGBA images into OpenGL textures. Load decodes a file into top-first rows of four bytes a
 * pixel and hands them to the constructor, which turns the rows over, uploads them and sets
 * wrapping and filtering. The object owns the GL name from then until its destructor, so creation,
 * binding and destruction all need the GL context to be current.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>

#include "engine/render/GlApi.h"

namespace engine {

// rgbaPixels must hold at least width * height * 4 bytes, since the row copy does not check. The
// new texture stays bound to the active unit afterwards.
Texture::Texture(int width, int height, const std::vector<uint8_t>& rgbaPixels, TextureFilter filter, TextureWrap wrap)
    : width(width), height(height) {
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // GL's first row is the bottom one; turn the image over so texture v = 0 is its bottom.
  std::vector<uint8_t> flipped(rgbaPixels.size());
  const size_t row = static_cast<size_t>(width) * 4;
  // With height 3, uploaded rows 0, 1 and 2 come from source rows 2, 1 and 0.
  for (int y = 0; y < height; ++y)
    std::copy_n(rgbaPixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row), row,
                flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  const GLint wrapMode = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
  const bool point = filter == TextureFilter::Point;
  // Magnification has no mipmap modes in GL, so Trilinear uses plain linear here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  if (filter == TextureFilter::Trilinear) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // Must be set even without mipmaps: GL's default minification filter expects them, and a
    // texture lacking them would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
  }
}

Texture::~Texture() { glDeleteTextures(1, &id); }

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path, std::string& error, TextureFilter filter,
                                       TextureWrap wrap) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // This stb_image setting is global. The constructor does the turning, so a flip left on here
  // would cancel it and show the image upside down.
  stbi_set_flip_vertically_on_load(0);
  // The final 4 makes stb_image convert to RGBA whatever the file holds; channels receives the
  // file's own count.
  unsigned char* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  if (!data) {
    error = "cannot read image " + path.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return nullptr;
  }
  std::vector<uint8_t> pixels(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(data);
  return std::make_shared<Texture>(width, height, pixels, filter, wrap);
}

// Leaves this unit active, so later texture calls act on it until another is chosen.
void Texture::Bind(int unit) const {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, id);
}

}  // namespace engine
