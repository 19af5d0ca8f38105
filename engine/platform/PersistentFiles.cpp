/*
 * Passes the request to the page in browser builds and does nothing elsewhere.
 */
#include "engine/platform/PersistentFiles.h"

#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/BrowserPage.h"
#endif

namespace engine {

void PersistentFiles::Persist() {
#if defined(__EMSCRIPTEN__)
  BrowserPage::PersistFiles();
#endif
}

}  // namespace engine
