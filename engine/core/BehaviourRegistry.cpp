/*
 * Keeps the sorted list of behaviours that the passes walk. A new behaviour waits in the start
 * queue, moves to pending once its Start has run, and enters the sorted entries at the next Merge;
 * one that has already started goes straight to pending. Its registrySlot tells which of these
 * holds it: an index into entries, a negative marker, or -1 for none.
 */
#include "engine/core/BehaviourRegistry.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

namespace engine {
namespace {
bool RunsBefore(int orderA, uint64_t sequenceA, int orderB, uint64_t sequenceB) {
  return orderA != orderB ? orderA < orderB : sequenceA < sequenceB;
}
}  // namespace

void BehaviourRegistry::Add(Behaviour& behaviour) {
  if (behaviour.registrySlot != -1) return;
  if (!behaviour.started) {
    behaviour.registrySlot = IN_START_QUEUE;
    startQueue.emplace_back(&behaviour);
    return;
  }
  Admit(behaviour);
}

void BehaviourRegistry::Admit(Behaviour& behaviour) {
  behaviour.registrySlot = IN_PENDING;
  pending.push_back({behaviour.ExecutionOrder(), behaviour.CreationSequence(), &behaviour, behaviour.Passes()});
}

void BehaviourRegistry::Remove(Behaviour& behaviour) {
  const int slot = behaviour.registrySlot;
  behaviour.registrySlot = -1;
  if (slot >= 0) {
    // Blanked rather than erased: a pass may be walking the entries by index, and erasing would
    // shift them. Merge closes the holes.
    entries[static_cast<size_t>(slot)].behaviour = nullptr;
    ++holes;
  } else if (slot == IN_PENDING) {
    std::erase_if(pending, [&](const Entry& entry) { return entry.behaviour == &behaviour; });
  }
  // One in the start queue is dropped there when its turn comes (its slot no longer says it is queued).
}

void BehaviourRegistry::RunStarts() {
  // Index loop: a Start may enable further behaviours, which queue behind and start in this same call.
  for (size_t i = 0; i < startQueue.size(); ++i) {
    Behaviour* behaviour = startQueue[i].Get();
    // Disabling and enabling again before the start leaves two queue entries; the first one starts
    // it and the second is skipped here.
    if (!behaviour || behaviour->registrySlot != IN_START_QUEUE || behaviour->started) continue;
    // Set before the call, so a Start that disables and re-enables its behaviour sends it to
    // pending, not back to the queue.
    behaviour->started = true;
    behaviour->Start();
    // Start may have disabled or destroyed it.
    if (behaviour->registrySlot == IN_START_QUEUE) Admit(*behaviour);
  }
  startQueue.clear();
}

void BehaviourRegistry::Merge() {
  if (holes == 0 && pending.empty()) return;
  if (holes > 0) {
    std::erase_if(entries, [](const Entry& entry) { return entry.behaviour == nullptr; });
    holes = 0;
  }
  if (!pending.empty()) {
    auto before = [](const Entry& a, const Entry& b) { return RunsBefore(a.order, a.sequence, b.order, b.sequence); };
    // Only the newcomers are sorted, then merged with entries already in order.
    std::sort(pending.begin(), pending.end(), before);
    const auto middle = static_cast<std::ptrdiff_t>(entries.size());
    entries.insert(entries.end(), pending.begin(), pending.end());
    pending.clear();
    std::inplace_merge(entries.begin(), entries.begin() + middle, entries.end(), before);
  }
  for (auto& members : passMembers) members.clear();
  for (size_t i = 0; i < entries.size(); ++i) {
    // Erasing and merging move entries, so slots and pass lists are rebuilt together. Pass bits 1,
    // 2 and 4 go to lists 0, 1 and 2.
    entries[i].behaviour->registrySlot = static_cast<int>(i);
    for (int pass = 0; pass < PASS_COUNT; ++pass)
      if (entries[i].passes & (1u << pass)) passMembers[pass].push_back(static_cast<uint32_t>(i));
  }
}

}  // namespace engine
