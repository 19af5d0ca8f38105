#pragma once
#include <filesystem>
#include <string>

namespace game {

// Names the content a flight is flown on, so that a replay is played only on the content it was made with: an
// FNV-1a 64 digest of the files that shape a flight (their paths and bytes), written "fnv1a64:<16 hex>".
// The flight's files are those of animations/, data/, materials/, models/ and prefabs/, except the prefabs of
// the shed, the interface, the sound and the tutorial; scenes, shaders, sounds, music and texts change how a
// flight looks and sounds, not how it flies.
class ContentIdentity {
 public:
  // Empty, with error set, when the folder cannot be read.
  static std::string Of(const std::filesystem::path& contentDirectory, std::string& error);
  static bool ShapesTheFlight(const std::filesystem::path& relative);
};

}  // namespace game
