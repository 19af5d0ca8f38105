#pragma once
#include <memory>

namespace engine {

class KeyValueStore;

// Holds a store's flushes back for its lifetime and makes them once when it ends, so that writes which belong
// together reach the file in one commit or not at all (see KeyValueStore::BeginTransaction):
//   { StoreTransaction landing; SaveFloat(...); SaveInt(...); SaveString(...); }   one commit, here
// Nested ones join the outer one. It keeps the store alive, so a store replaced meanwhile still gets its flush.
class StoreTransaction {
 public:
  // A transaction of the player's current store (PlayerStore).
  StoreTransaction();
  explicit StoreTransaction(std::shared_ptr<KeyValueStore> store);
  ~StoreTransaction();
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

  // Ends it now; false when its flush failed (logged by the store). Later calls and the destructor do nothing.
  bool Commit();

 private:
  std::shared_ptr<KeyValueStore> store;
};

}  // namespace engine
