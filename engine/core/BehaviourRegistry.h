#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Behaviour;

// The behaviours that take part in the per-frame passes, kept sorted by execution order then creation order.
// A behaviour enabled during a pass joins from the next pass on; one disabled during a pass is skipped at once.
class BehaviourRegistry {
 public:
  void Add(Behaviour& behaviour);
  void Remove(Behaviour& behaviour);

  // Calls Start on newly enabled behaviours (also those enabled by another's Start), then admits them to
  // the passes.
  void RunStarts();

  // One pass: Start where due, then the callback on every admitted behaviour that takes part in the pass
  // (Behaviour::Pass), in order.
  template <class Callback>
  void RunPass(uint8_t pass, Callback callback) {
    RunStarts();
    Merge();
    const std::vector<uint32_t>& members = passMembers[PassIndex(pass)];
    const size_t count = members.size();
    for (size_t i = 0; i < count; ++i)
      if (Behaviour* behaviour = entries[members[i]].behaviour) callback(*behaviour);
  }

  size_t Count() const { return entries.size() - holes + pending.size(); }

 private:
  struct Entry {
    int order;
    uint64_t sequence;
    Behaviour* behaviour;
    uint8_t passes;
  };
  static constexpr int PASS_COUNT = 3;
  static int PassIndex(uint8_t pass) { return pass == 1 ? 0 : pass == 2 ? 1 : 2; }
  static constexpr int IN_PENDING = -2;
  static constexpr int IN_START_QUEUE = -3;

  void Merge();
  void Admit(Behaviour& behaviour);

  std::vector<Entry> entries;
  // Per pass, the indices into entries of the behaviours that take part, in order.
  std::vector<uint32_t> passMembers[PASS_COUNT];
  std::vector<Entry> pending;
  std::vector<Ref<Behaviour>> startQueue;
  size_t holes = 0;
};

}  // namespace engine
