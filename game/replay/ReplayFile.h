#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace game {

struct Replay;

// Replays on disk. Reading refuses, with a message that names the file and says why, anything that is not a
// whole replay; writing replaces a file all at once (a crash mid-write leaves the old replay in place).
class ReplayFile {
 public:
  static constexpr const char* EXTENSION = ".replay";
  // Larger than any attempt's replay by far (five minutes of frames take some 100 kB).
  static constexpr uintmax_t LARGEST_FILE = 64u * 1024u * 1024u;

  static bool Read(const std::filesystem::path& file, Replay& replay, std::string& error);
  static bool Write(const std::filesystem::path& file, const Replay& replay, std::string& error);
};

}  // namespace game
