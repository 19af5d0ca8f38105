/*
 * Writes the bytes to a sibling file, syncs it, renames it over the target and then syncs the
 * folder. The order carries the guarantee: with the rename before the sync, a power cut could
 * leave the target's name on content that never reached the disk. A failure between opening the
 * sibling and the rename removes it again and puts a reason in the error string. The step hook is
 * one process-wide function, called between these stages.
 */
#include "engine/store/AtomicFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {
namespace {

std::function<void(AtomicFile::Step)>& StepHook() {
  static std::function<void(AtomicFile::Step)> hook;
  return hook;
}

void Reached(AtomicFile::Step step) {
  if (StepHook()) StepHook()(step);
}

std::string SystemError() { return std::strerror(errno); }

// Every byte, across short writes and interruptions.
bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A short write takes only its own part: if 4 of 10 bytes went out, the loop goes on with the
    // last 6.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// The rename is an entry of the folder: flushing the folder makes it last. Folders that cannot be opened or
// flushed (some file systems) keep the rename as well as they can; that is not an error of the write.
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which open would reject, so the current folder
  // stands in for it.
  const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

// "saves/a.db" gives "saves/a.db.partial": in the same folder, so the rename need not cross file
// systems.
std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& target) {
  return target.parent_path() / (target.filename().string() + ".partial");
}

void AtomicFile::SetStepHook(std::function<void(Step)> hook) { StepHook() = std::move(hook); }

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view bytes, std::string& error) {
  const std::filesystem::path temporary = TemporaryPath(target);
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) {
    error = fmt::format("cannot write \"{}\": {}", temporary.string(), SystemError());
    return false;
  }
  const bool written = WriteAll(descriptor, bytes);
  // Copied at once, because the close below can overwrite errno.
  const std::string writeError = written ? std::string() : SystemError();
  if (written) Reached(Step::Written);
  const bool synced = written && ::fsync(descriptor) == 0;
  const std::string syncError = synced || !written ? std::string() : SystemError();
  const bool closed = ::close(descriptor) == 0;
  if (!written || !synced || !closed) {
    error = fmt::format("cannot write \"{}\": {}", temporary.string(),
                        !written  ? writeError
                        : !synced ? syncError
                                  : SystemError());
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  Reached(Step::Synced);
  std::error_code code;
  std::filesystem::rename(temporary, target, code);
  if (code) {
    error = fmt::format("cannot replace \"{}\": {}", target.string(), code.message());
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  Reached(Step::Renamed);
  SyncFolder(target.parent_path());
  return true;
}

}  // namespace engine
