#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// Edges of the drawable the display itself covers (a phone's notch and rounded corners), in pixels.
struct ScreenInsets {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  bool operator==(const ScreenInsets&) const = default;
};

// How to open the window, with the defaults the game uses.
struct WindowSettings {
  std::string title = "Pedalwing";
  // In window points; the drawable may be larger on HiDPI screens.
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  // Never shown: screenshots and rendering tests. Works without any display server.
  bool hidden = false;
  bool vsync = true;
};

// The game's window and its OpenGL 3.3 core context (made current on the calling thread); in the browser, the
// page's canvas and its WebGL2 (OpenGL ES 3.0) context, sized by the page at the device's pixel ratio.
class Window {
 public:
  // Null, with the reason in error, when no window or no GL 3.3 context can be had.
  static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Pixels the GL draws into (larger than the window size on HiDPI screens).
  PixelSize DrawableSize() const;
  // Points the desktop measures the window in; mouse positions arrive in these.
  PixelSize WindowSize() const;
  // None on desktops; in a phone's browser, the page's safe area.
  ScreenInsets SafeAreaInsets() const;
  // Drawable pixels per inch: the display's own figure where the system reports a plausible one, else 96 per
  // window point (the desktop's and the browser's reference pixel).
  float PixelsPerInch() const;
  bool IsFullscreen() const;
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
  void SetTitle(const std::string& title);
  void SwapBuffers();
  bool IsHidden() const { return hidden; }
  // The GL's own description, for the log.
  std::string RendererDescription() const;
  uint32_t Id() const;

 private:
  Window(SDL_Window* window, void* context, bool hidden);
  SDL_Window* window;
  void* context;
  bool hidden;
};

}  // namespace engine
