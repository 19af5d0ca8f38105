#include <gtest/gtest.h>

#include "engine/ui/AtlasChanges.h"

namespace engine {
namespace {

TEST(AtlasChanges, RowsSinceAVersionCoverEveryLaterChangeOrAskForEverything) {
  AtlasChanges changes;
  int first = -1, end = -1;
  EXPECT_FALSE(changes.RowsSince(1, first, end));  // nothing known: upload all
  changes.Record(2, 100, 20);
  changes.Record(3, 40, 10);
  changes.Record(4, 300, 5);
  struct Case {
    uint64_t since;
    bool known;
    int first, end;
  } cases[] = {{1, true, 40, 305}, {2, true, 40, 305}, {3, true, 300, 305}, {4, true, 0, 0}, {0, false, 0, 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(changes.RowsSince(c.since, first, end), c.known) << c.since;
    if (!c.known) continue;
    EXPECT_EQ(first, c.first) << c.since;
    EXPECT_EQ(end, c.end) << c.since;
  }
  // Past what is kept, a renderer that far behind is told to upload everything.
  for (uint64_t version = 5; version < 5 + AtlasChanges::KEPT; ++version) changes.Record(version, 0, 1);
  EXPECT_FALSE(changes.RowsSince(2, first, end));
  EXPECT_TRUE(changes.RowsSince(4 + AtlasChanges::KEPT - 1, first, end));
}

}  // namespace
}  // namespace engine
