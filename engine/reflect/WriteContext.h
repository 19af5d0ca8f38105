#pragma once
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Object;

// What a writer knows while saving: the path (inside the saved tree) of every object and component that a
// reference may name. References to anything else cannot be written; they become null and are noted.
class WriteContext {
 public:
  void SetPath(const Object& target, std::string path) { paths[&target] = std::move(path); }
  // The path of target inside the saved tree, or null.
  const std::string* PathOf(const Object& target) const {
    const auto found = paths.find(&target);
    return found == paths.end() ? nullptr : &found->second;
  }

  void Note(std::string problem) { problems.push_back(std::move(problem)); }
  const std::vector<std::string>& Problems() const { return problems; }

 private:
  std::unordered_map<const Object*, std::string> paths;
  std::vector<std::string> problems;
};

}  // namespace engine
