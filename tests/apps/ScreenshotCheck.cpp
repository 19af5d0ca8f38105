// Checks that a screenshot the game wrote is a real picture: the expected size, not blank, not one flat
// colour, with a lit scene in it (a sky above that reads apart from the ground below, and details).
//   pedalwing_screenshot_check FILE.png WIDTH HEIGHT
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/render/ImageFile.h"

namespace {
// Mean brightness (0..765) by which the top quarter of the picture must differ from the bottom quarter.
constexpr double MIN_SKY_GROUND_CONTRAST = 12.0;
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FILE.png WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::string error;
  if (!engine::ImageFile::ReadPng(argv[1], width, height, rgba, error)) {
    std::fprintf(stderr, "screenshot check: %s\n", error.c_str());
    return 1;
  }
  const int wantWidth = std::atoi(argv[2]);
  const int wantHeight = std::atoi(argv[3]);
  bool ok = true;
  auto fail = [&](const std::string& why) {
    std::fprintf(stderr, "screenshot check: %s: %s\n", argv[1], why.c_str());
    ok = false;
  };
  if (width != wantWidth || height != wantHeight)
    fail("is " + std::to_string(width) + " x " + std::to_string(height) + ", not " + argv[2] + " x " + argv[3]);

  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::set<int> colours;
  size_t black = 0;
  double sum = 0, sumSquares = 0, topSum = 0, bottomSum = 0;
  for (size_t i = 0; i < pixels; ++i) {
    const int r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2];
    colours.insert((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    const double brightness = (r + g + b) / 3.0;
    black += brightness < 3.0;
    sum += brightness;
    sumSquares += brightness * brightness;
    const size_t row = i / static_cast<size_t>(width);
    if (row < static_cast<size_t>(height) / 4) topSum += brightness;
    if (row >= static_cast<size_t>(height) * 3 / 4) bottomSum += brightness;
  }
  const double mean = pixels ? sum / static_cast<double>(pixels) : 0.0;
  const double spread = pixels ? std::sqrt(std::max(0.0, sumSquares / static_cast<double>(pixels) - mean * mean)) : 0.0;
  const double quarter = static_cast<double>(pixels) / 4.0;
  if (black > pixels / 2) fail("more than half of it is black");
  if (colours.size() < 64) fail("only " + std::to_string(colours.size()) + " colours: no scene was drawn");
  if (spread < 8.0) fail("its brightness hardly varies: a flat picture");
  // Whatever the palette, sky and ground are told apart by brightness.
  if (pixels && std::fabs(bottomSum / quarter - topSum / quarter) < MIN_SKY_GROUND_CONTRAST)
    fail("the top and the bottom of the picture are as bright as each other: no sky over the ground");
  std::printf(
      "screenshot check: %s: %d x %d, %zu colours, mean brightness %.1f, spread %.1f, sky %.1f, ground %.1f%s\n",
      argv[1], width, height, colours.size(), mean, spread, pixels ? topSum / quarter : 0.0,
      pixels ? bottomSum / quarter : 0.0, ok ? "" : " (FAILED)");
  return ok ? 0 : 1;
}
