#pragma once
#include <cstddef>
#include <unordered_map>

namespace engine {

class Object;

// Originals to clones for one Instantiate: every object and component of the cloned tree. A reference whose
// target is in the map is remapped to the clone; any other keeps pointing at its original target.
class CloneMap {
 public:
  void Reserve(size_t count) { clones.reserve(count); }
  void Add(const Object& original, Object& clone) { clones[&original] = &clone; }
  // The clone of original, or original itself when it lies outside the cloned tree.
  Object* Remap(Object* original) const {
    const auto found = clones.find(original);
    return found == clones.end() ? original : found->second;
  }
  size_t Size() const { return clones.size(); }

 private:
  std::unordered_map<const Object*, Object*> clones;
};

}  // namespace engine
