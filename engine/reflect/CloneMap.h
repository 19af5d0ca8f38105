#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Object;

// Originals to clones for one Instantiate: every object and component of the cloned tree. A reference whose
// target is in the map is remapped to the clone; any other keeps pointing at its original target. Filled
// first, then sealed once and only read: a sorted array costs no allocation per entry.
class CloneMap {
 public:
  void Reserve(size_t count) { entries.reserve(count); }
  void Add(const Object& original, Object& clone) {
    entries.emplace_back(&original, &clone);
    sealed = false;
  }
  // Sorts the entries for lookups; Remap before it falls back to a linear search.
  void Seal() {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
    sealed = true;
  }
  // The clone of original, or original itself when it lies outside the cloned tree.
  Object* Remap(Object* original) const {
    if (!sealed) {
      for (const Entry& entry : entries)
        if (entry.first == original) return entry.second;
      return original;
    }
    const auto found = std::lower_bound(entries.begin(), entries.end(), original,
                                        [](const Entry& entry, const Object* key) { return entry.first < key; });
    return found != entries.end() && found->first == original ? found->second : original;
  }
  size_t Size() const { return entries.size(); }

 private:
  using Entry = std::pair<const Object*, Object*>;
  std::vector<Entry> entries;
  bool sealed = true;
};

}  // namespace engine
