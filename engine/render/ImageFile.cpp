/*
 * Writes and reads RGBA8 pixels through stb, reporting failure by a false result and a message in
 * error. On success error is left untouched.
 */
#include "engine/render/ImageFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

bool ImageFile::WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string& error) {
  // The sizes are widened before multiplying, so a large image cannot overflow int.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "no image to write";
    return false;
  }
  if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

bool ImageFile::ReadPng(const std::filesystem::path& path, int& width, int& height, std::vector<uint8_t>& rgba,
                        std::string& error) {
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count and
  // is not used.
  unsigned char* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  if (!data) {
    error = "cannot read image " + path.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return false;
  }
  // Copies the pixels so that stb's buffer can be freed here.
  rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace engine
