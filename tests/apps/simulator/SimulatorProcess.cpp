/*
 * Runs the simulator through a shell with --json and splits its merged stdout and stderr: lines
 * that open with a brace are parsed, the rest are appended to other.
 */
#include "tests/apps/simulator/SimulatorProcess.h"

#include <cstdio>

namespace simulator_test {

std::vector<nlohmann::json> RunSimulator(const std::string& arguments, int& code, std::string& other) {
  const std::string command = std::string(PEDALWING_SIM_EXECUTABLE) + " --json " + arguments + " 2>&1";
  std::vector<nlohmann::json> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    code = -1;
    return lines;
  }
  std::string text;
  char buffer[4096];
  while (const size_t read = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, read);
  // A raw wait status: exit code 2 arrives as 512 on Linux, while 0 still means success.
  code = pclose(pipe);
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    if (!line.empty() && line.front() == '{') {
      // Parsing without exceptions: a malformed line still adds an element, a discarded value.
      lines.push_back(nlohmann::json::parse(line, nullptr, false));
    } else {
      other += line + "\n";
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace simulator_test
