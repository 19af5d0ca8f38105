#include "engine/platform/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace engine {
namespace {

volatile std::sig_atomic_t received = 0;

#ifndef __EMSCRIPTEN__
void Note(int signal) { received = signal; }
#endif

}  // namespace

void QuitSignals::Install() {
#ifndef __EMSCRIPTEN__
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // The first signal is ours; the next one gets the default action again.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
#endif
}

int QuitSignals::Received() { return received; }

}  // namespace engine
