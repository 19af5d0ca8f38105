#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

// An RGBA8 image on the GPU. Made from pixels in memory or from an image file (PNG, JPEG, ... through
// stb_image). Rows are given top row first, as image files store them.
class Texture {
 public:
  Texture(int width, int height, const std::vector<uint8_t>& rgbaPixels,
          TextureFilter filter = TextureFilter::Trilinear, TextureWrap wrap = TextureWrap::Repeat);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Null, with the reason in error, when the file cannot be read or decoded.
  static std::shared_ptr<Texture> Load(const std::filesystem::path& path, std::string& error,
                                       TextureFilter filter = TextureFilter::Trilinear,
                                       TextureWrap wrap = TextureWrap::Repeat);

  int Width() const { return width; }
  int Height() const { return height; }
  unsigned Id() const { return id; }
  void Bind(int unit) const;

 private:
  unsigned id = 0;
  int width;
  int height;
};

}  // namespace engine
