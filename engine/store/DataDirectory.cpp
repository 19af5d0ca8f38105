/*
 * Finds the data folder from environment variables and creates it on request. Resolve only
 * computes a path and touches no disk; Ensure builds on it, creates missing parents too, and turns
 * a failure into a logged message and an empty result.
 */
#include "engine/store/DataDirectory.h"

#include <fmt/format.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A variable set to an empty string counts as unset, so the search moves on to the next candidate.
const char* NonEmptyVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

std::optional<std::filesystem::path> DataDirectory::Resolve() {
  if (const char* overridden = NonEmptyVariable(OVERRIDE_VARIABLE)) return std::filesystem::path(overridden);
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = NonEmptyVariable("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / FOLDER_NAME;
  }
  if (const char* home = NonEmptyVariable("HOME")) {
    return std::filesystem::path(home) / ".local" / "share" / FOLDER_NAME;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> DataDirectory::Ensure(std::string* problem) {
  const auto fail = [problem](std::string message) -> std::optional<std::filesystem::path> {
    // Logged first, since the next line moves the text out.
    Log::Error(message);
    if (problem) *problem = std::move(message);
    return std::nullopt;
  };
  std::optional<std::filesystem::path> directory = Resolve();
  if (!directory) return fail(fmt::format("No data directory: set {}, XDG_DATA_HOME or HOME", OVERRIDE_VARIABLE));
  std::error_code error;
  std::filesystem::create_directories(*directory, error);
  // The second test catches a path that exists as something else, where there may be no error code
  // to report.
  if (error || !std::filesystem::is_directory(*directory)) {
    return fail(fmt::format("Cannot create the data directory \"{}\": {}", directory->string(),
                            error ? error.message() : "not a directory"));
  }
  return directory;
}

}  // namespace engine
