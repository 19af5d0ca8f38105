/*
 * Moves replays between disk and memory, leaving the format to Replay and the replacing of a file
 * to AtomicFile. Read puts the file's name in front of whatever reason it got.
 */
#include "game/replay/ReplayFile.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/store/AtomicFile.h"
#include "game/replay/Replay.h"

namespace game {

bool ReplayFile::Read(const std::filesystem::path& file, Replay& replay, std::string& error) {
  std::error_code code;
  const uintmax_t size = std::filesystem::file_size(file, code);
  if (code) {
    error = fmt::format("cannot read the replay \"{}\": {}", file.string(), code.message());
    return false;
  }
  // Checked before the file is loaded, so that a huge one is never taken into memory. Exactly 64
  // MiB still passes.
  if (size > LARGEST_FILE) {
    error = fmt::format("\"{}\" is not a replay: it is {} bytes long", file.string(), size);
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened has the fail bit set without the end-of-file bit, and is
  // caught here.
  if (!in.good() && !in.eof()) {
    error = fmt::format("cannot read the replay \"{}\"", file.string());
    return false;
  }
  std::string why;
  if (!Replay::FromText(text, replay, why)) {
    error = fmt::format("\"{}\" cannot be played: {}", file.string(), why);
    return false;
  }
  return true;
}

bool ReplayFile::Write(const std::filesystem::path& file, const Replay& replay, std::string& error) {
  return engine::AtomicFile::Write(file, replay.ToText(), error);
}

}  // namespace game
