/*
 * Compares the records' current attempt time strictly with the threshold; a missing bicycle,
 * missing records or an ended attempt fails it.
 */
#include "game/tutorial/AttemptTimeCondition.h"

#include "game/bicycle/Bicycle.h"
#include "game/progress/BicycleRecords.h"

namespace game {

bool AttemptTimeCondition::IsValid() const {
  const Bicycle* bike = Bicycle::Instance();
  const BicycleRecords* records = bike ? bike->Records() : nullptr;
  return records && !bike->AttemptEnded() && records->CurrentAttemptTime() > time;
}

}  // namespace game
