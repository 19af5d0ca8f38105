/*
 * Pairs BeginTransaction with EndTransaction on one store. The pointer doubles as the open flag:
 * Commit clears it, so the end runs once.
 */
#include "engine/store/StoreTransaction.h"

#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerStore.h"

namespace engine {

StoreTransaction::StoreTransaction() : StoreTransaction(PlayerStore::Shared()) {}

StoreTransaction::StoreTransaction(std::shared_ptr<KeyValueStore> store) : store(std::move(store)) {
  // Here the plain name means the parameter, already moved from and null; this-> reaches the
  // member.
  if (this->store) this->store->BeginTransaction();
}

StoreTransaction::~StoreTransaction() { Commit(); }

bool StoreTransaction::Commit() {
  if (!store) return true;
  const bool flushed = store->EndTransaction();
  store.reset();
  return flushed;
}

}  // namespace engine
