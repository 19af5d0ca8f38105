#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>

namespace engine {

// Which rows of an atlas changed at which version, so a renderer uploads only those rows instead of the whole
// image when a few glyphs or sprites are added. Only the latest changes are kept; a renderer further behind
// uploads everything.
class AtlasChanges {
 public:
  static constexpr size_t KEPT = 256;

  void Record(uint64_t version, int firstRow, int rowCount) {
    changes.push_back({version, firstRow, firstRow + rowCount});
    if (changes.size() > KEPT) changes.pop_front();
  }

  // The rows [first, end) changed after version; false when that reaches back past what is kept.
  bool RowsSince(uint64_t version, int& first, int& end) const {
    if (changes.empty() || changes.front().version > version + 1) return false;
    first = 0;
    end = 0;
    bool any = false;
    for (const Change& change : changes) {
      if (change.version <= version) continue;
      first = any ? std::min(first, change.first) : change.first;
      end = any ? std::max(end, change.end) : change.end;
      any = true;
    }
    return true;
  }

 private:
  struct Change {
    uint64_t version;
    int first;
    int end;
  };
  std::deque<Change> changes;
};

}  // namespace engine
