#pragma once
#include <string>

namespace engine {

// The page the browser build runs in, as the rest of engine/platform uses it: the calls go to the page's
// script (web/BrowserPage.js, which also loads the saves before main runs). Browser build only.
class BrowserPage {
 public:
  struct Insets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
  };

  // Through the Vibration API where the browser has one; false where it has none.
  static bool Vibrate(int milliseconds);
  // In a new tab; false when the browser refused (a pop-up blocker).
  static bool OpenInNewTab(const std::string& url);
  // The screen wake lock where the browser has one, taken again whenever the page comes back into view.
  static void SetWakeLock(bool wanted);
  // The display's safe area (notch, rounded corners) in CSS pixels.
  static Insets SafeAreaInsets();
  // The game cannot be seen: the page is hidden, or the page covers it (asking to turn the phone).
  static bool IsObscured();
  // True once after the page was hidden since the last call: its animation frames stopped meanwhile.
  static bool TakeHiddenSinceLastCall();
  // Writes the saves folder's changes to IndexedDB, in the background.
  static void PersistFiles();
  // Tells the page the game is running (it takes its loading screen away).
  static void ReportFrameLoopStarted();
};

}  // namespace engine
