#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Work in child processes forked from this one, so that each starts with everything this process has loaded
// (content, a store's snapshot), each sending lines of text back through a pipe of its own. For batch tools
// whose engine state is process-wide and so cannot run on threads. Only where processes can be forked (not
// the web build): Supported() says.
class WorkerProcesses {
 public:
  // Sends one line (no newline in it) to the parent; false once the parent stopped reading.
  using Send = std::function<bool(const std::string&)>;
  // The child's work; its return value is the child's exit status.
  using Work = std::function<int(int child, const Send& send)>;

  WorkerProcesses() = default;
  // Closes the pipes and waits for the children that are left.
  ~WorkerProcesses();
  WorkerProcesses(const WorkerProcesses&) = delete;
  WorkerProcesses& operator=(const WorkerProcesses&) = delete;

  static bool Supported();
  // Starts count children, child i running work(i, send). A child leaves without running this process's
  // exit handlers or destructors (it shares their files with it). False, with error, when a pipe or a fork
  // fails; children already started then run on and are waited for by Wait.
  bool Start(int count, const Work& work, std::string& error);
  int Count() const { return static_cast<int>(children.size()); }
  // The next line from child i, without its newline; false once the child has closed its pipe (it ended).
  bool ReadLine(int child, std::string& line);
  // Waits for every child: each one's exit status (-1 for one that died of a signal).
  std::vector<int> Wait();

 private:
  struct Child {
    int pid = -1;
    int pipe = -1;
    std::string buffered;
    int status = 0;
    bool reaped = false;
  };
  std::vector<Child> children;
};

}  // namespace engine
