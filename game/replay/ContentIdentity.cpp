/*
 * Reduces the files that matter to a flight to one hash. Of lists the content folder, keeps the
 * paths ShapesTheFlight accepts, sorts them, then folds in each path followed by its file's bytes.
 * A change of path, byte or order therefore changes the input of the hash.
 */
#include "game/replay/ContentIdentity.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace game {
namespace {

constexpr uint64_t FNV_BASIS = 14695981039346656037ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;

void Fold(uint64_t& hash, const std::string& bytes) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= FNV_PRIME;
  }
  // The end of each piece, so that a path and a file cannot trade bytes.
  hash ^= 0xffu;
  // Without it the path "ab" with the bytes "c" would hash like the path "a" with the bytes "bc".
  hash *= FNV_PRIME;
}

}  // namespace

bool ContentIdentity::ShapesTheFlight(const std::filesystem::path& relative) {
  const std::string path = relative.generic_string();
  // The exceptions go first, because "prefabs/" in the second list would accept them too. The
  // generic form has forward slashes on every platform, so the prefixes match.
  for (const char* folder : {"prefabs/shed/", "prefabs/ui/", "prefabs/audio/", "prefabs/Tutorial/"})
    if (path.rfind(folder, 0) == 0) return false;
  for (const char* folder : {"animations/", "data/", "materials/", "models/", "prefabs/"})
    if (path.rfind(folder, 0) == 0) return true;
  return false;
}

std::string ContentIdentity::Of(const std::filesystem::path& contentDirectory, std::string& error) {
  std::error_code code;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::recursive_directory_iterator it(contentDirectory, code), end; !code && it != end;
       it.increment(code)) {
    if (!it->is_regular_file(code)) continue;
    const std::filesystem::path relative = it->path().lexically_relative(contentDirectory);
    if (ShapesTheFlight(relative)) files.push_back(relative);
  }
  // A listing that broke off gives no digest, since one over part of the files would name other
  // content.
  if (code) {
    error = fmt::format("cannot read the content folder \"{}\": {}", contentDirectory.string(), code.message());
    return {};
  }
  // The same order wherever the folder is listed.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.generic_string() < b.generic_string(); });
  uint64_t hash = FNV_BASIS;
  for (const std::filesystem::path& relative : files) {
    // Binary mode keeps line endings as they are on disk.
    std::ifstream in(contentDirectory / relative, std::ios::binary);
    if (!in) {
      error = fmt::format("cannot read the content file \"{}\"", (contentDirectory / relative).string());
      return {};
    }
    Fold(hash, relative.generic_string());
    Fold(hash, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  return fmt::format("fnv1a64:{:016x}", hash);
}

}  // namespace game
