#include "game/core/ContentTypes.h"

#include "game/progress/ProgressTypes.h"

namespace game {

void RegisterContentTypes() { RegisterProgressTypes(); }

}  // namespace game
