#pragma once

namespace game {

// One thing that must hold before a tutorial step begins. The steps make their conditions and test them every
// frame until all hold.
class ITutorialCondition {
 public:
  virtual ~ITutorialCondition() = default;
  virtual bool IsValid() const = 0;
};

}  // namespace game
