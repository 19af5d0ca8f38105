#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace simulator_test {

// Runs the simulator executable with --json and these arguments: its JSON lines, one object each; the exit
// status in code; whatever else it printed in other.
std::vector<nlohmann::json> RunSimulator(const std::string& arguments, int& code, std::string& other);

}  // namespace simulator_test
