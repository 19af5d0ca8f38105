#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// PNG files of RGBA8 pixels, top row first: screenshots out, test images in.
class ImageFile {
 public:
  // False, with the reason in error, when the file cannot be written.
  static bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
                       std::string& error);
  // False, with the reason in error, when the file cannot be read or decoded.
  static bool ReadPng(const std::filesystem::path& path, int& width, int& height, std::vector<uint8_t>& rgba,
                      std::string& error);
};

}  // namespace engine
