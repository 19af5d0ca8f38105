/*
 * Shortens a path for messages by working on its text against the working directory, and falls
 * back to a longer form when that gives no usable result.
 */
#include "engine/reflect/ContentFile.h"

#include <system_error>

namespace engine {

std::string ContentFile::DisplayName(const std::filesystem::path& file) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(file, error);
  if (error) return file.generic_string();
  const std::filesystem::path relative = absolute.lexically_proximate(std::filesystem::current_path(error));
  // A leading ".." means the file lies outside the working directory, where the full path reads
  // better than a climb.
  if (error || relative.empty() || *relative.begin() == "..") return absolute.lexically_normal().generic_string();
  return relative.generic_string();
}

}  // namespace engine
