#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Message = 0, Warning = 1, Error = 2 };

struct LogEntry {
  LogLevel level;
  std::string text;
  bool operator==(const LogEntry&) const = default;
};

// The engine's log. Every sink sees every entry, in order; the console sink is on unless a test turns it off.
// Safe to call from worker threads.
class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Message(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Returns a token for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int token);
  static void SetConsoleEnabled(bool enabled);
  static void SetMinimumConsoleLevel(LogLevel level);

  static std::string_view LevelName(LogLevel level);
};

// Records every entry while it lives, so tests can assert the exact messages.
class LogCapture {
 public:
  explicit LogCapture(bool silenceConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(LogLevel level, std::string_view text) const;
  void Clear();

 private:
  struct State;
  std::shared_ptr<State> state;
  int token;
  bool restoredConsole;
};

}  // namespace engine
