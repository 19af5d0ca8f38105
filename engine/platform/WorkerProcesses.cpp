/*
 * Runs a piece of work in several forked children, each of which sends lines of text back through
 * its own pipe. The parent calls Start, then ReadLine for a child until it returns false, then
 * Wait for the exit statuses. Waiting earlier discards whatever is still unread. In the browser
 * nothing is ever started.
 */
#include "engine/platform/WorkerProcesses.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>

#if defined(__EMSCRIPTEN__)
namespace engine {
WorkerProcesses::~WorkerProcesses() = default;
bool WorkerProcesses::Supported() { return false; }
bool WorkerProcesses::Start(int, const Work&, std::string& error) {
  error = "this platform cannot start worker processes";
  return false;
}
bool WorkerProcesses::ReadLine(int, std::string&) { return false; }
std::vector<int> WorkerProcesses::Wait() { return {}; }
}  // namespace engine
#else
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

// A write may accept only part of the data or be interrupted by a signal, so it repeats until all
// bytes are out. False means a real error.
bool WriteAll(int descriptor, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

WorkerProcesses::~WorkerProcesses() { Wait(); }

bool WorkerProcesses::Supported() { return true; }

bool WorkerProcesses::Start(int count, const Work& work, std::string& error) {
  // Whatever this process buffered would otherwise be written again by every child.
  std::fflush(stdout);
  std::fflush(stderr);
  for (int index = 0; index < count; ++index) {
    int ends[2];
    if (::pipe(ends) != 0) {
      error = fmt::format("cannot make a pipe for worker {}: {}", index + 1, std::strerror(errno));
      // Workers started before a failure keep running and stay in the list; Wait or the destructor
      // collects them.
      return false;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
      error = fmt::format("cannot start worker {}: {}", index + 1, std::strerror(errno));
      ::close(ends[0]);
      ::close(ends[1]);
      return false;
    }
    if (pid == 0) {
      // The child keeps only its own pipe's writing end.
      ::close(ends[0]);
      // These are inherited copies of the siblings' reading ends. Left open, they would keep a
      // sibling's pipe alive after the parent closed it.
      for (const Child& sibling : children) ::close(sibling.pipe);
      const int output = ends[1];
      const Send send = [output](const std::string& line) {
        const std::string framed = line + "\n";
        return WriteAll(output, framed.data(), framed.size());
      };
      const int status = work(index, send);
      // _exit skips stdio's flushing along with the destructors and exit handlers copied from the
      // parent.
      std::fflush(stderr);
      ::close(output);
      ::_exit(status);
    }
    ::close(ends[1]);
    Child child;
    child.pid = pid;
    child.pipe = ends[0];
    children.push_back(std::move(child));
  }
  return true;
}

// Blocks until a whole line has arrived. One read may bring several lines or part of one; the
// surplus waits in the child's buffer, which is searched first, so buffered lines still come out
// after the pipe has closed.
bool WorkerProcesses::ReadLine(int index, std::string& line) {
  if (index < 0 || index >= Count()) return false;
  Child& child = children[static_cast<size_t>(index)];
  for (;;) {
    const size_t newline = child.buffered.find('\n');
    if (newline != std::string::npos) {
      line = child.buffered.substr(0, newline);
      child.buffered.erase(0, newline + 1);
      return true;
    }
    if (child.pipe < 0) return false;
    char chunk[4096];
    const ssize_t read = ::read(child.pipe, chunk, sizeof chunk);
    if (read < 0 && errno == EINTR) continue;
    // Zero means every writing end is closed. Text after the last newline is not returned as a
    // line.
    if (read <= 0) {
      ::close(child.pipe);
      child.pipe = -1;
      return false;
    }
    child.buffered.append(chunk, static_cast<size_t>(read));
  }
}

std::vector<int> WorkerProcesses::Wait() {
  std::vector<int> statuses;
  for (Child& child : children) {
    // Closing before waiting matters: a child blocked on a full pipe would otherwise never finish,
    // and waitpid would hang.
    if (child.pipe >= 0) {
      ::close(child.pipe);
      child.pipe = -1;
    }
    if (!child.reaped) {
      int status = 0;
      while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
      }
      // −1 stands for a child that did not exit by itself, such as one killed by a signal.
      child.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      // A process can be reaped only once; later calls, the destructor's included, reuse the
      // stored status.
      child.reaped = true;
    }
    statuses.push_back(child.status);
  }
  return statuses;
}

}  // namespace engine
#endif
