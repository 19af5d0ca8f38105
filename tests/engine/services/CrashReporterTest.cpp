/*
 * Crashes a forked copy of the test process in one way per case and checks what it leaves behind:
 * the signal it died of and the one report file it wrote. The parent maps a guard page and forks;
 * the child installs the reporter and runs the case's crash. The parent waits for the child to die
 * before it reads the directory, so nobody is still writing the report. A separate test installs
 * and uninstalls the reporter in the test process itself and compares the SIGFPE handler before,
 * during and after.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/CrashReporter.h"
#include "tests/support/TempDirectory.h"

namespace {

using engine::CrashReporter;
namespace fs = std::filesystem;

constexpr const char* BUILD_INFO = "Pedalwing 0.1.0 test build (abc123)";

std::vector<fs::path> Reports(const fs::path& directory) {
  std::vector<fs::path> reports;
  for (const auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    // rfind limited to position 0 is a starts-with check: crash-1.txt counts, old-crash-1.txt does
    // not.
    if (name.rfind("crash-", 0) == 0 && entry.path().extension() == ".txt") reports.push_back(entry.path());
  }
  return reports;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Global because the crash functions take no arguments and are built before the page is mapped.
// volatile keeps the compiler from dropping the write through it.
volatile char* guardPage = nullptr;

// Far deeper than any stack: the limit only keeps the compiler from calling the recursion infinite.
volatile int recursionLimit = 1 << 30;

// Each call holds a 1024-byte frame, so an 8 MiB stack is gone in fewer than 8192 calls. Adding
// frame[0] after the inner call returns keeps this from being a tail call, which could run as a
// loop without using up stack.
int Recurse(int depth) {
  if (depth > recursionLimit) return 0;
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  return Recurse(depth + 1) + frame[0];
}

struct CrashCase {
  const char* name;
  std::function<void()> crash;
  int signal;
  const char* reason;
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

class CrashReporterTest : public ::testing::TestWithParam<CrashCase> {
 protected:
  testing_support::TempDirectory directory;
};

TEST_P(CrashReporterTest, WritesOneReportAndDiesOfTheSameSignal) {
  const CrashCase& c = GetParam();
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(page, MAP_FAILED);
  guardPage = static_cast<volatile char*>(page);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // Both fallback exits use _exit, so the child does not carry on with the rest of the test or run
  // the exit handlers it inherited. Status 90 means Install failed, 91 that the crash function
  // returned; either one fails the WIFSIGNALED check below, which prints it.
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    engine::Log::SetConsoleEnabled(false);
    if (!CrashReporter::Install(directory.Path(), BUILD_INFO)) _exit(90);
    c.crash();
    _exit(91);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  munmap(page, 4096);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), c.signal);

  const std::vector<fs::path> reports = Reports(directory.Path());
  ASSERT_EQ(reports.size(), 1u);
  // The name must end in the id of the process that crashed: -4242.txt for child 4242.
  EXPECT_NE(reports[0].filename().string().find("-" + std::to_string(child) + ".txt"), std::string::npos);
  const std::string report = Read(reports[0]);
  EXPECT_NE(report.find(std::string("Reason: ") + c.reason), std::string::npos) << report;
  EXPECT_NE(report.find(std::string("Build: ") + BUILD_INFO + "\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Process: " + std::to_string(child) + "\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Time: 20"), std::string::npos) << report;
  const std::size_t backtrace = report.find("Backtrace:\n");
  ASSERT_NE(backtrace, std::string::npos) << report;
  // backtrace_symbols_fd names the module of each frame: this test binary is among them.
  EXPECT_NE(report.find("engine_services_tests", backtrace), std::string::npos) << report;
}

// An overflowed stack has no room for a handler, so StackOverflow passes only if the handler runs
// on another stack. The last two cases die of SIGABRT, yet their reason must be the terminate
// message, and there must still be only one report.
INSTANTIATE_TEST_SUITE_P(
    Crashes, CrashReporterTest,
    ::testing::Values(CrashCase{"InvalidWrite", [] { guardPage[16] = 1; }, SIGSEGV, "SIGSEGV (signal 11), address 0x"},
                      CrashCase{"StackOverflow", [] { std::exit(Recurse(0)); }, SIGSEGV, "SIGSEGV (signal 11)"},
                      CrashCase{"Abort", [] { std::abort(); }, SIGABRT, "SIGABRT (signal 6)"},
                      CrashCase{"FloatingPoint", [] { raise(SIGFPE); }, SIGFPE, "SIGFPE (signal 8)"},
                      CrashCase{"IllegalInstruction", [] { raise(SIGILL); }, SIGILL, "SIGILL (signal 4)"},
                      CrashCase{"BusError", [] { raise(SIGBUS); }, SIGBUS, "SIGBUS (signal 7)"},
                      CrashCase{"UnhandledException",
                                [] {
                                  // Escaping a thread's function is as uncaught as it gets (the test body would catch
                                  // it).
                                  std::thread([] { throw std::runtime_error("the chain snapped"); }).join();
                                },
                                SIGABRT, "unhandled exception std::runtime_error: the chain snapped\n"},
                      CrashCase{"TerminateWithoutException", [] { std::terminate(); }, SIGABRT,
                                "std::terminate called without an active exception\n"}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

TEST(CrashReporterInstall, UninstallPutsBackThePreviousHandler) {
  testing_support::TempDirectory directory;
  struct sigaction before {};
  // With a null new action, sigaction only reads the current one.
  sigaction(SIGFPE, nullptr, &before);
  ASSERT_TRUE(CrashReporter::Install(directory.Path(), "build"));
  EXPECT_TRUE(CrashReporter::IsInstalled());
  struct sigaction during {};
  sigaction(SIGFPE, nullptr, &during);
  EXPECT_NE(during.sa_sigaction, before.sa_sigaction);
  CrashReporter::Uninstall();
  struct sigaction after {};
  sigaction(SIGFPE, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  EXPECT_FALSE(CrashReporter::IsInstalled());
}

}  // namespace
