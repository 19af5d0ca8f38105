// The headless simulator: flies attempts with the flight benchmark and prints what each achieved.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "apps/simulator/lib/SimulatorApp.h"

int main(int argc, char** argv) {
  // A reader that goes away (`| head`) shows as a failed write, so the run can still clean up after itself.
  std::signal(SIGPIPE, SIG_IGN);
  return pedalwing::SimulatorApp::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
