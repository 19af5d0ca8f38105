/*
 * Sends each log entry to stderr and to the registered sinks, all under one mutex that also guards
 * the settings and the sink list. LogCapture builds on this: it registers a sink that copies
 * entries into its own state, which has a second mutex so that tests can read while other threads
 * log.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextToken = 1;
  bool consoleEnabled = true;
  LogLevel minimumConsoleLevel = LogLevel::Message;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Message: return "message";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Message(std::string_view text) { Write(LogLevel::Message, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  const LogEntry entry{level, std::string(text)};
  // Held while the sinks run, which keeps entries in the same order for every sink. A sink must
  // therefore not call back into Log: the mutex is not recursive.
  std::lock_guard lock(state.mutex);
  // The minimum level filters the console only; sinks still get lower entries.
  if (state.consoleEnabled && level >= state.minimumConsoleLevel) {
    const std::string_view name = LevelName(level);
    // A string_view need not end in a null character, so the name is printed with an explicit
    // length.
    std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(name.size()), name.data(), entry.text.c_str());
  }
  for (const auto& [token, sink] : state.sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  const int token = state.nextToken++;
  state.sinks.emplace_back(token, std::move(sink));
  return token;
}

void Log::RemoveSink(int token) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.sinks, [token](const auto& entry) { return entry.first == token; });
}

void Log::SetConsoleEnabled(bool enabled) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.consoleEnabled = enabled;
}

void Log::SetMinimumConsoleLevel(LogLevel level) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.minimumConsoleLevel = level;
}

struct LogCapture::State {
  std::mutex mutex;
  std::vector<LogEntry> entries;
};

LogCapture::LogCapture(bool silenceConsole) : state(std::make_shared<State>()), restoredConsole(silenceConsole) {
  // The sink shares ownership of the state rather than holding this, so its storage lives as long
  // as the sink does.
  auto captured = state;
  token = Log::AddSink([captured](const LogEntry& entry) {
    std::lock_guard lock(captured->mutex);
    captured->entries.push_back(entry);
  });
  if (silenceConsole) Log::SetConsoleEnabled(false);
}

LogCapture::~LogCapture() {
  // RemoveSink takes the log's mutex, so it waits for a Write in progress; once it returns, this
  // sink is not called again.
  Log::RemoveSink(token);
  if (restoredConsole) Log::SetConsoleEnabled(true);
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(state->mutex);
  return state->entries;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::lock_guard lock(state->mutex);
  std::vector<std::string> texts;
  for (const LogEntry& entry : state->entries)
    if (entry.level == level) texts.push_back(entry.text);
  return texts;
}

// The whole text must match; a substring does not count.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(state->mutex);
  return std::any_of(state->entries.begin(), state->entries.end(),
                     [&](const LogEntry& entry) { return entry.level == level && entry.text == text; });
}

void LogCapture::Clear() {
  std::lock_guard lock(state->mutex);
  state->entries.clear();
}

}  // namespace engine
