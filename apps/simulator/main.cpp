// The headless simulator: flies attempts with the flight benchmark and prints what each achieved.
#include <iostream>
#include <string>
#include <vector>

#include "apps/simulator/lib/SimulatorApp.h"

int main(int argc, char** argv) {
  return pedalwing::SimulatorApp::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
