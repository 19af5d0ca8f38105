/*
 * Subscribes handlers that log their calls, then compares the log after each Invoke. Covered are
 * the calling order, removal by token and changes made by a handler while the event is running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace {

TEST(EventTest, HandlersRunInSubscriptionOrderAndUnsubscribeByToken) {
  engine::Event<int> event;
  std::vector<std::string> calls;
  const auto first = event.Subscribe([&](int v) { calls.push_back("first " + std::to_string(v)); });
  event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
  event.Invoke(1);
  EXPECT_TRUE(event.Unsubscribe(first));
  EXPECT_FALSE(event.Unsubscribe(first));
  event.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "second 2"}));
}

TEST(EventTest, ChangingSubscriptionsInsideAHandlerIsSafe) {
  engine::Event<> event;
  std::vector<std::string> calls;
  // The handler captures both tokens by reference because they are assigned after its lambda is
  // created; it reads them when invoked.
  engine::Event<>::Token self = 0, victim = 0;
  self = event.Subscribe([&] {
    calls.push_back("self");
    event.Unsubscribe(self);    // removes itself while running
    event.Unsubscribe(victim);  // and one that has not run yet
    event.Subscribe([&] { calls.push_back("added"); });
  });
  victim = event.Subscribe([&] { calls.push_back("victim"); });
  event.Subscribe([&] { calls.push_back("last"); });

  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "last"}));
  calls.clear();
  event.Invoke();
  // The handler added during the first call waits for the second and runs behind the older one.
  EXPECT_EQ(calls, (std::vector<std::string>{"last", "added"}));
  EXPECT_EQ(event.SubscriberCount(), 2u);
}

}  // namespace
