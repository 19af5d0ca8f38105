#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// Writes a crash report into the data directory when the process dies of SIGSEGV, SIGABRT, SIGFPE, SIGILL or
// SIGBUS, or of an exception nobody caught (std::terminate), then lets it die as it would have: the signal is
// raised again with its default action. The report, "crash-<YYYYMMDD-HHMMSS UTC>-<pid>.txt", holds the time,
// the signal or exception, the build info given at install and a backtrace.
//
// The signal path is async-signal-safe: everything is prepared at install (paths, texts, the unwinder loaded,
// an alternate stack for stack overflows), and the handler only formats into fixed buffers and calls open,
// write and close. The app installs it once at start; tests do so in a forked child.
class CrashReporter {
 public:
  static constexpr const char* FILE_PREFIX = "crash-";

  // Creates the directory if needed. False (with an error logged) when it cannot, or the path is too long for
  // the handler's buffers; nothing is installed then.
  static bool Install(const std::filesystem::path& directory, std::string_view buildInfo);
  // Puts back the handlers that were there before Install.
  static void Uninstall();
  static bool IsInstalled();
};

}  // namespace engine
