#include "engine/reflect/ContentStore.h"

namespace engine {

ContentStore::ContentStore() : templates(std::make_unique<Scene>("<content templates>", -1)) {
  container = &templates->CreateObject("<templates>", nullptr, false);
}

// Templates go first: a template component may still hold handles to assets while it is freed.
ContentStore::~ContentStore() { templates.reset(); }

}  // namespace engine
