#pragma once

namespace engine {

// The files the game keeps between runs (its data folder: the store, the analytics log, crash reports).
// Natively they are on disk once written and there is nothing to do. In the browser the folder lives in memory
// over IndexedDB: loaded before main runs, and Persist writes what changed back, in the background (calls made
// while a write runs are folded into one more); the page also persists when it is hidden or closed.
class PersistentFiles {
 public:
  static void Persist();
};

}  // namespace engine
