#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Replaces a file's content all at once: the bytes go to a temporary file beside it, are flushed to the disk,
// and the temporary file is renamed over the target (then the folder is flushed, so the rename itself is
// kept). A crash or a kill at any moment leaves either the old content or the new, never a mix or a stub; a
// temporary file left by a crash is overwritten by the next write.
class AtomicFile {
 public:
  // The steps of a write, for fault injection in tests.
  enum class Step { Written, Synced, Renamed };

  // False, with the reason in error, when any step fails; the target is then as it was.
  static bool Write(const std::filesystem::path& target, std::string_view bytes, std::string& error);
  // The temporary file Write uses for target.
  static std::filesystem::path TemporaryPath(const std::filesystem::path& target);
  // Called after each step of every write (empty: none), so that a test can stop the process there.
  static void SetStepHook(std::function<void(Step)> hook);
};

}  // namespace engine
