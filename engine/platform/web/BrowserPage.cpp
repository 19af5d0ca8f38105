#include "engine/platform/web/BrowserPage.h"

#include <emscripten.h>

#include "engine/core/Time.h"

// Each call goes to Module.pedalwingPage, which web/BrowserPage.js sets up before main.
// The bodies are JavaScript: the C++ formatter would break its operators (!== into != =).
// clang-format off
EM_JS(int, pedalwing_page_vibrate, (int milliseconds), { return Module.pedalwingPage.vibrate(milliseconds) ? 1 : 0; });
EM_JS(int, pedalwing_page_open, (const char* url), { return Module.pedalwingPage.openInNewTab(UTF8ToString(url)) ? 1 : 0; });
EM_JS(void, pedalwing_page_wake_lock, (int wanted), { Module.pedalwingPage.setWakeLock(wanted !== 0); });
EM_JS(double, pedalwing_page_inset, (int side), { return Module.pedalwingPage.safeAreaInset(side); });
EM_JS(int, pedalwing_page_obscured, (), { return Module.pedalwingPage.isObscured() ? 1 : 0; });
EM_JS(int, pedalwing_page_take_hidden, (), { return Module.pedalwingPage.takeHiddenSinceLastCall() ? 1 : 0; });
EM_JS(void, pedalwing_page_persist, (), { Module.pedalwingPage.persistFiles(); });
EM_JS(void, pedalwing_page_started, (), { Module.pedalwingPage.frameLoopStarted(); });
// clang-format on

// For the page and the tools that drive it: how many frames the game has run (it can pause at one exactly).
extern "C" EMSCRIPTEN_KEEPALIVE double pedalwing_frame_count() {
  return static_cast<double>(engine::Time::FrameCount());
}

namespace engine {

bool BrowserPage::Vibrate(int milliseconds) { return pedalwing_page_vibrate(milliseconds) != 0; }

bool BrowserPage::OpenInNewTab(const std::string& url) { return pedalwing_page_open(url.c_str()) != 0; }

void BrowserPage::SetWakeLock(bool wanted) { pedalwing_page_wake_lock(wanted ? 1 : 0); }

BrowserPage::Insets BrowserPage::SafeAreaInsets() {
  Insets insets;
  insets.left = static_cast<float>(pedalwing_page_inset(0));
  insets.right = static_cast<float>(pedalwing_page_inset(1));
  insets.top = static_cast<float>(pedalwing_page_inset(2));
  insets.bottom = static_cast<float>(pedalwing_page_inset(3));
  return insets;
}

bool BrowserPage::IsObscured() { return pedalwing_page_obscured() != 0; }

bool BrowserPage::TakeHiddenSinceLastCall() { return pedalwing_page_take_hidden() != 0; }

void BrowserPage::PersistFiles() { pedalwing_page_persist(); }

void BrowserPage::ReportFrameLoopStarted() { pedalwing_page_started(); }

}  // namespace engine
