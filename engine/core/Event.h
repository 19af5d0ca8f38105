#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast event. Handlers run synchronously in subscription order. Subscribing or unsubscribing inside a
// handler is safe: a handler added during a raise first runs on the next raise, one removed is not called
// again.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  Token Subscribe(Handler handler) {
    const Token token = nextToken++;
    handlers.push_back({token, std::move(handler)});
    return token;
  }

  // Returns false when the token is unknown (already removed, or never issued here).
  bool Unsubscribe(Token token) {
    for (Entry& entry : handlers) {
      if (entry.token == token && entry.handler) {
        entry.handler = nullptr;
        if (raiseDepth == 0) Compact();
        else needsCompact = true;
        return true;
      }
    }
    return false;
  }

  template <class... CallArgs>
  void Invoke(CallArgs&&... args) {
    ++raiseDepth;
    const size_t count = handlers.size();
    for (size_t i = 0; i < count; ++i) {
      // Copy: the handler may unsubscribe itself (clearing the stored function) while it runs.
      if (handlers[i].handler) {
        Handler handler = handlers[i].handler;
        handler(args...);
      }
    }
    if (--raiseDepth == 0 && needsCompact) Compact();
  }

  size_t SubscriberCount() const {
    size_t count = 0;
    for (const Entry& entry : handlers) count += entry.handler ? 1 : 0;
    return count;
  }

  void Clear() {
    for (Entry& entry : handlers) entry.handler = nullptr;
    if (raiseDepth == 0) Compact();
    else needsCompact = true;
  }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };

  void Compact() {
    std::erase_if(handlers, [](const Entry& entry) { return !entry.handler; });
    needsCompact = false;
  }

  std::vector<Entry> handlers;
  Token nextToken = 1;
  int raiseDepth = 0;
  bool needsCompact = false;
};

}  // namespace engine
