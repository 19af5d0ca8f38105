#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

class ComicsImage;

// One page of the intro comic: its panels come in one at a time, the first as soon as the page is first
// shown, each further one on NextImage. One advance after the last panel the page says it is finished.
class ComicsScreen : public engine::Behaviour {
 public:
  // Raised by the advance after the last panel.
  std::function<void()> OnFinished;

  static void Reflect(engine::TypeBuilder<ComicsScreen>& type);
  std::string TypeName() const override { return "ComicsScreen"; }

  void Awake() override;
  void Start() override;

  void Show(bool state);
  void NextImage();

  const std::vector<engine::Ref<ComicsImage>>& Images() const { return images; }
  // The last panel told to come in.
  int ImageIndex() const { return imageIndex; }

 private:
  void CollectImages();

  std::vector<engine::Ref<ComicsImage>> images;
  int imageIndex = 0;
  bool collected = false;
};

}  // namespace game
