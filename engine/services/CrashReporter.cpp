/*
 * Turns a fatal signal or an uncaught exception into a text report, then lets the process end.
 * Install does the work that allocates in advance: it fills the one ReporterState with the folder
 * and build text, and only then puts in HandleSignal and HandleTerminate, saving the handlers they
 * replace. Both claim the reporting flag before calling WriteReport, which formats with Line and
 * takes its date from Now. Uninstall puts the saved handlers back, so it acts only after a
 * successful Install.
 */
#include "engine/services/CrashReporter.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <string>
#include <system_error>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define PEDALWING_HAS_BACKTRACE 1
#endif

#include "engine/core/Log.h"

namespace engine {
namespace {

// The position in this list matters: entry i of ReporterState::previous holds the old action of
// SIGNALS[i].
constexpr int SIGNALS[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr int SIGNAL_COUNT = sizeof SIGNALS / sizeof SIGNALS[0];
constexpr std::size_t PATH_CAPACITY = 4096;
constexpr std::size_t BUILD_INFO_CAPACITY = 1024;
#if defined(PEDALWING_HAS_BACKTRACE)
constexpr int MAX_FRAMES = 64;
#endif
// Deep enough for the handler and backtrace_symbols_fd even under the sanitizers.
#if !defined(__EMSCRIPTEN__)
constexpr std::size_t ALTERNATE_STACK_SIZE = 256 * 1024;
#endif

// Everything the signal handler reads is written before the handlers go in and never changed while they are.
struct ReporterState {
  char directory[PATH_CAPACITY] = {};  // with a trailing '/'
  std::size_t directoryLength = 0;
  char buildInfo[BUILD_INFO_CAPACITY] = {};
  struct sigaction previous[SIGNAL_COUNT] = {};
  std::terminate_handler previousTerminate = nullptr;
  std::unique_ptr<char[]> alternateStack;
  bool installed = false;
};

ReporterState& State() {
  static ReporterState state;
  return state;
}

// Only the first fatal event writes a report: abort() after the terminate handler's report, or a second fault
// inside the handler, must not write over it.
std::atomic<bool> reporting{false};

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGBUS: return "SIGBUS";
    default: return "signal";
  }
}

// A fixed buffer appended to without allocation: the handler's only formatting tool.
class Line {
 public:
  // Stops one character short of the buffer's end, which leaves room for the terminator CString
  // adds; longer text is cut silently.
  Line& Text(const char* text) {
    while (*text && length < sizeof buffer - 1) buffer[length++] = *text++;
    return *this;
  }
  // Digits come out lowest first, so they are collected and then copied backwards. With value 7
  // and minimumDigits 2, '7' is stored, '0' pads it, and "07" is appended. The do loop makes 0
  // give one digit.
  Line& Unsigned(unsigned long long value, int minimumDigits = 1) {
    char digits[24];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0 && count < 24);
    while (count < minimumDigits && count < 24) digits[count++] = '0';
    while (count > 0 && length < sizeof buffer - 1) buffer[length++] = digits[--count];
    return *this;
  }
  // Sixteen digits cover 64 bits at four bits each: 0x1f yields 'f', then '1', and is appended as
  // "0x1f".
  Line& Hex(unsigned long long value) {
    Text("0x");
    char digits[16];
    int count = 0;
    do {
      digits[count++] = "0123456789abcdef"[value & 0xf];
      value >>= 4;
    } while (value != 0 && count < 16);
    while (count > 0 && length < sizeof buffer - 1) buffer[length++] = digits[--count];
    return *this;
  }
  const char* CString() {
    buffer[length] = '\0';
    return buffer;
  }
  // One write may take only part of the bytes, so the loop goes on from where it stopped; an error
  // or a zero result ends it.
  void WriteTo(int fd) const {
    std::size_t written = 0;
    while (written < length) {
      const ssize_t result = write(fd, buffer + written, length - written);
      if (result <= 0) return;
      written += static_cast<std::size_t>(result);
    }
  }

 private:
  char buffer[PATH_CAPACITY + 256];
  std::size_t length = 0;
};

// Civil date from days since 1970-01-01 (proleptic Gregorian): pure arithmetic, unlike gmtime.
void CivilFromDays(long long days, long long& year, unsigned& month, unsigned& day) {
  // Counts from 0000-03-01 instead. With years starting in March, a leap day comes last in its
  // year and does not shift the months before it. Day 0 becomes 719468: era 4, day 135080 of it,
  // year 369, day 306 of that year, shifted month 10, which gives 1 January 1970.
  days += 719468;
  // An era is 400 years, or 146097 days. Division truncates toward zero, so negative days are
  // moved down first: -1 gives era -1 and dayOfEra 146096.
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  year = static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

struct UtcTime {
  long long year;
  unsigned month, day, hour, minute, second;
  long long unixSeconds;
};

UtcTime Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  UtcTime time{};
  time.unixSeconds = now.tv_sec;
  long long days = now.tv_sec / 86400;
  long long secondsOfDay = now.tv_sec % 86400;
  // A clock before 1970 leaves a negative remainder: -1 second becomes second 86399 of day -1,
  // which is 1969-12-31 23:59:59.
  if (secondsOfDay < 0) {
    secondsOfDay += 86400;
    --days;
  }
  CivilFromDays(days, time.year, time.month, time.day);
  time.hour = static_cast<unsigned>(secondsOfDay / 3600);
  time.minute = static_cast<unsigned>(secondsOfDay / 60 % 60);
  time.second = static_cast<unsigned>(secondsOfDay % 60);
  return time;
}

// Async-signal-safe: fixed buffers, open/write/close, and the unwinder loaded at install.
void WriteReport(const char* reason, const char* detail) {
  ReporterState& state = State();
  const UtcTime time = Now();
  const unsigned long long pid = static_cast<unsigned long long>(getpid());

  Line path;
  path.Text(state.directory).Text(CrashReporter::FILE_PREFIX);
  path.Unsigned(static_cast<unsigned long long>(time.year), 4).Unsigned(time.month, 2).Unsigned(time.day, 2);
  path.Text("-").Unsigned(time.hour, 2).Unsigned(time.minute, 2).Unsigned(time.second, 2);
  path.Text("-").Unsigned(pid).Text(".txt");
  const int fd = open(path.CString(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;

  Line header;
  header.Text("Pedalwing crash report\nTime: ");
  header.Unsigned(static_cast<unsigned long long>(time.year), 4).Text("-").Unsigned(time.month, 2).Text("-");
  header.Unsigned(time.day, 2).Text("T").Unsigned(time.hour, 2).Text(":").Unsigned(time.minute, 2).Text(":");
  header.Unsigned(time.second, 2).Text("Z (unix ").Unsigned(static_cast<unsigned long long>(time.unixSeconds));
  header.Text(")\nProcess: ").Unsigned(pid).Text("\nReason: ").Text(reason).Text(detail).Text("\n");
  header.Text("Build: ").Text(state.buildInfo).Text("\nBacktrace:\n");
  // Written before the backtrace, so the reason and build info are already out if walking a
  // damaged stack faults again.
  header.WriteTo(fd);
#ifdef PEDALWING_HAS_BACKTRACE
  void* frames[MAX_FRAMES];
  const int count = backtrace(frames, MAX_FRAMES);
  backtrace_symbols_fd(frames, count, fd);
#else
  Line none;
  none.Text("(not available on this platform)\n");
  none.WriteTo(fd);
#endif
  close(fd);
}

void RestoreDefault(int signal) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void HandleSignal(int signal, siginfo_t* info, void*) {
  if (!reporting.exchange(true)) {
    Line reason;
    reason.Text(SignalName(signal)).Text(" (signal ").Unsigned(static_cast<unsigned>(signal)).Text(")");
    Line detail;
    // For a fault of these kinds si_addr holds the address concerned; SIGABRT carries none.
    if (info && (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL)) {
      detail.Text(", address ").Hex(reinterpret_cast<unsigned long long>(info->si_addr));
    }
    WriteReport(reason.CString(), detail.CString());
  }
  // Die of the same signal, so the parent, the shell and core dumps see the real cause. Blocked while this
  // handler runs, the raised signal lands as soon as it returns; a fault would recur on its own anyway.
  RestoreDefault(signal);
  raise(signal);
}

[[noreturn]] void HandleTerminate() {
  // Not a signal handler: allocation and the exception machinery are fine here.
  std::string reason = "unhandled exception";
  if (const std::exception_ptr current = std::current_exception()) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    std::string typeName = type ? type->name() : "unknown type";
    int status = 0;
    // With a null buffer __cxa_demangle allocates its result, hence the free. On failure the
    // mangled name is kept.
    if (char* demangled = abi::__cxa_demangle(typeName.c_str(), nullptr, nullptr, &status); status == 0) {
      typeName = demangled;
      std::free(demangled);
    }
    reason += " " + typeName;
    // Rethrowing gives access to the message behind the exception_ptr. std::runtime_error("x")
    // ends up as "unhandled exception std::runtime_error: x"; a type not derived from
    // std::exception adds just its type name.
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& exception) {
      reason += std::string(": ") + exception.what();
    } catch (...) {
    }
  } else {
    reason = "std::terminate called without an active exception";
  }
  if (!reporting.exchange(true)) WriteReport(reason.c_str(), "");
  RestoreDefault(SIGABRT);
  std::abort();
}

}  // namespace

bool CrashReporter::Install(const std::filesystem::path& directory, std::string_view buildInfo) {
  ReporterState& state = State();
  // Otherwise the saved handlers would be this reporter's own, and Uninstall could not bring back
  // the originals. A failure further down therefore leaves no reporter installed.
  if (state.installed) Uninstall();

  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error || !std::filesystem::is_directory(directory)) {
    Log::Error(fmt::format("Crash reports are off: cannot create \"{}\"", directory.string()));
    return false;
  }
  // Made absolute, so a later change of the working directory does not move the reports.
  std::string folder = std::filesystem::absolute(directory, error).string();
  if (error) folder = directory.string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  // The file name adds 26 characters and the process id, so 64 leave room for it and the
  // terminator.
  if (folder.size() + 64 >= PATH_CAPACITY) {
    Log::Error(fmt::format("Crash reports are off: the folder path \"{}\" is too long", folder));
    return false;
  }
  std::memcpy(state.directory, folder.c_str(), folder.size() + 1);
  state.directoryLength = folder.size();
  const std::size_t infoLength = std::min(buildInfo.size(), BUILD_INFO_CAPACITY - 1);
  std::memcpy(state.buildInfo, buildInfo.data(), infoLength);
  state.buildInfo[infoLength] = '\0';

#ifdef PEDALWING_HAS_BACKTRACE
  // The first backtrace() loads the unwinder, which allocates: do it now, not in the handler.
  void* frames[2];
  backtrace(frames, 2);
#endif
#if !defined(__EMSCRIPTEN__)  // a browser has no signal stacks: its page reports an abort itself
  // Its own stack, so a stack overflow can still be reported.
  if (!state.alternateStack) state.alternateStack = std::make_unique<char[]>(ALTERNATE_STACK_SIZE);
  stack_t stack{};
  stack.ss_sp = state.alternateStack.get();
  stack.ss_size = ALTERNATE_STACK_SIZE;
  sigaltstack(&stack, nullptr);
#endif

  struct sigaction action {};
  action.sa_sigaction = HandleSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  // From here on a signal may arrive at any moment, so the texts above must already be filled in.
  for (int i = 0; i < SIGNAL_COUNT; ++i) sigaction(SIGNALS[i], &action, &state.previous[i]);
  state.previousTerminate = std::set_terminate(HandleTerminate);
  // Lets a new install report again after an earlier one used up its single report.
  reporting = false;
  state.installed = true;
  return true;
}

// Without a successful Install nothing is saved to put back, so the call does nothing. The
// alternate stack stays allocated, because it is still registered with the kernel.
void CrashReporter::Uninstall() {
  ReporterState& state = State();
  if (!state.installed) return;
  for (int i = 0; i < SIGNAL_COUNT; ++i) sigaction(SIGNALS[i], &state.previous[i], nullptr);
  std::set_terminate(state.previousTerminate);
  state.installed = false;
}

bool CrashReporter::IsInstalled() { return State().installed; }

}  // namespace engine
