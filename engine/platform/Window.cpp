/*
 * Opens an SDL window with an OpenGL context, and answers questions about its size, density and
 * state. Create does all that can fail and undoes its earlier steps when one does, so a Window
 * object always has both a window and a context. Each Window holds SDL's video subsystem through
 * SdlLibrary from Create until its destructor. Two units of length run through the code, window
 * points and drawable pixels, and their ratio converts between them.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/platform/SdlLibrary.h"

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>

#include "engine/platform/web/BrowserPage.h"
#else
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>
#endif

namespace engine {
namespace {
#if defined(__EMSCRIPTEN__)
// WebGL2: OpenGL ES 3.0. The renderer writes its shaders once for both.
constexpr int GL_PROFILE = SDL_GL_CONTEXT_PROFILE_ES;
constexpr int GL_MAJOR = 3;
constexpr int GL_MINOR = 0;
constexpr const char* GL_NAME = "OpenGL ES 3.0 (WebGL2)";

bool ContextIsRecentEnough() { return true; }  // SDL hands out WebGL2 or nothing
void KeepGlDriversLoaded() {}
#else
constexpr int GL_PROFILE = SDL_GL_CONTEXT_PROFILE_CORE;
constexpr int GL_MAJOR = 3;
constexpr int GL_MINOR = 3;
constexpr const char* GL_NAME = "OpenGL 3.3 core";

// epoxy packs the version as ten times the major plus the minor: 3.3 gives 33, which passes, and
// 3.2 gives 32, which does not.
bool ContextIsRecentEnough() { return epoxy_gl_version() >= GL_MAJOR * 10 + GL_MINOR; }

// Keeps the GL driver modules loaded for the rest of the process once a context has loaded them. Mesa's
// drivers leave a few allocations behind when they are unloaded with the last context (leak checkers report
// them against a module that no longer exists), and a later window would pay for loading them again.
void KeepGlDriversLoaded() {
  // The callback runs once for each loaded module; returning 0 continues the walk, so every driver
  // module is visited.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        // The main program is listed with an empty name.
        if (!name || !*name) return 0;
        const char* base = std::strrchr(name, '/');
        base = base ? base + 1 : name;
        const bool driver = std::strstr(base, "_dri.so") || std::strncmp(base, "libEGL_", 7) == 0 ||
                            std::strncmp(base, "libGLX_", 7) == 0 || std::strncmp(base, "libgallium", 10) == 0;
        // RTLD_NOLOAD only finds a module that is already loaded, and RTLD_NODELETE then marks it
        // to stay, so this never brings in a new driver.
        if (driver) dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#endif
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string& error) {
  // This comes before Acquire because SDL reads the driver hint when video starts.
  if (!SdlLibrary::ChooseVideoDriver(settings.hidden, error)) return nullptr;
  if (!SdlLibrary::Acquire(SDL_INIT_VIDEO, error)) {
    error = "cannot start SDL video: " + error;
    return nullptr;
  }
  // GL attributes are global to SDL and outlive a window, so values set for an earlier one are
  // cleared. The new ones must be set before SDL_CreateWindow, which picks the pixel format from
  // them.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, GL_PROFILE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, GL_MAJOR);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, GL_MINOR);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // Hidden wins over fullscreen, here as in SetFullscreen.
  if (settings.fullscreen && !settings.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        settings.width, settings.height, flags);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SdlLibrary::Release(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    // SDL's error text is read before the cleanup, whose own SDL calls could replace it.
    error = std::string("cannot create an ") + GL_NAME + " context: " + SDL_GetError();
    SDL_DestroyWindow(window);
    SdlLibrary::Release(SDL_INIT_VIDEO);
    return nullptr;
  }
  if (!ContextIsRecentEnough()) {
    error = std::string("the OpenGL context is older than ") + GL_NAME;
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SdlLibrary::Release(SDL_INIT_VIDEO);
    return nullptr;
  }
  // Must follow the creation of the context, since that is what loads the drivers.
  KeepGlDriversLoaded();
  // Adaptive vsync where offered (a late frame tears instead of halving the rate), plain vsync otherwise.
  if (settings.vsync) {
    // An interval of −1 asks for adaptive vsync; a nonzero result means it is not supported.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  if (settings.resizable) SDL_SetWindowMinimumSize(window, 320, 240);
  // The constructor is private, so std::make_unique cannot reach it. From here the Window owns the
  // window, the context and the hold on SDL's video.
  return std::unique_ptr<Window>(new Window(window, context, settings.hidden));
}

Window::Window(SDL_Window* window, void* context, bool hidden) : window(window), context(context), hidden(hidden) {}

// Releases in the reverse order of Create: the context needs its window, and both need SDL's
// video, which may shut down with the last Release.
Window::~Window() {
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
  SDL_DestroyWindow(window);
  SdlLibrary::Release(SDL_INIT_VIDEO);
}

PixelSize Window::DrawableSize() const {
  PixelSize size;
  SDL_GL_GetDrawableSize(window, &size.width, &size.height);
  return size;
}

PixelSize Window::WindowSize() const {
  PixelSize size;
  SDL_GetWindowSize(window, &size.width, &size.height);
  return size;
}

ScreenInsets Window::SafeAreaInsets() const {
#if defined(__EMSCRIPTEN__)
  // The page measures in CSS pixels; the canvas has the device's pixels.
  const PixelSize points = WindowSize();
  const PixelSize pixels = DrawableSize();
  // With a canvas 400 points wide and 1200 pixels wide the scale is 3, so an inset of 20 CSS
  // pixels becomes 60. A width of zero leaves the insets unscaled. The horizontal ratio serves the
  // vertical edges too.
  const float scale = points.width > 0 ? static_cast<float>(pixels.width) / static_cast<float>(points.width) : 1.0f;
  const BrowserPage::Insets css = BrowserPage::SafeAreaInsets();
  return ScreenInsets{css.left * scale, css.right * scale, css.top * scale, css.bottom * scale};
#else
  return {};
#endif
}

float Window::PixelsPerInch() const {
  constexpr float REFERENCE_DPI = 96.0f;
  // Outside this range a reported figure is a placeholder (virtual displays report anything).
  constexpr float MIN_PLAUSIBLE_DPI = 50.0f;
  constexpr float MAX_PLAUSIBLE_DPI = 1000.0f;
  float reported = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(window);
  // A negative display index means SDL could not tell which display the window is on, and the
  // fallback below applies. Only the diagonal density is asked for.
  if (display >= 0 && SDL_GetDisplayDPI(display, &reported, nullptr, nullptr) == 0 && reported >= MIN_PLAUSIBLE_DPI &&
      reported <= MAX_PLAUSIBLE_DPI)
    return reported;
  const PixelSize drawable = DrawableSize();
  const PixelSize points = WindowSize();
  const float pixelsPerPoint = drawable.width > 0 && points.width > 0
                                   ? static_cast<float>(drawable.width) / static_cast<float>(points.width)
                                   : 1.0f;
  // For example, 2560 pixels across 1280 points make 2 pixels per point, hence 192 per inch. If
  // either width is zero the result is 96.
  return REFERENCE_DPI * pixelsPerPoint;
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this also recognises
// the mode SetFullscreen sets.
bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetFullscreen(bool fullscreen) {
  if (hidden) return;
  SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window, title.c_str()); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(window); }

// glGetString returns null when no context is current, and building a string from null is
// undefined, hence the question marks.
std::string Window::RendererDescription() const {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return std::string(version ? version : "?") + " on " + (renderer ? renderer : "?") + " (SDL video driver " +
         (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + ")";
}

uint32_t Window::Id() const { return SDL_GetWindowID(window); }

}  // namespace engine
