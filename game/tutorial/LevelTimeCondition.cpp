/*
 * Tests the level time against an open window: with bounds 1 and 6, 3.5 holds while 1 and 6
 * themselves fail.
 */
#include "game/tutorial/LevelTimeCondition.h"

#include "game/bicycle/Bicycle.h"
#include "game/progress/BicycleRecords.h"

namespace game {

bool LevelTimeCondition::IsValid() const {
  const Bicycle* bike = Bicycle::Instance();
  const BicycleRecords* records = bike ? bike->Records() : nullptr;
  if (!records) return false;
  const float levelTime = records->LevelTime();
  return levelTime > time && (maxTime <= 0.0f || levelTime < maxTime);
}

}  // namespace game
