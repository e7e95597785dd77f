/*
 * Opens an SDL window with an OpenGL 3.3 core context and keeps both for the program's drawing and
 * input. Open chooses a sample count, creates window and context, and may start over once without
 * multisampling; failures after the video subsystem has started undo what was made and leave a
 * message. On success the Window owns both handles and one reference on SDL's video subsystem,
 * which its destructor gives back. Placement and ToggleFullscreen share the windowed rectangle,
 * which must be recorded before the window turns fullscreen.
 */
#include "engine/platform/Window.h"

#include <epoxy/gl.h>

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

// The GL driver is unloaded when the context's display closes at exit; what it never freed then shows
// in leak checks without a name to suppress it by. Loaded drivers stay mapped to the end instead.
void KeepGlDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // A null name becomes an empty view, because constructing a string_view from null is
        // undefined.
        std::string_view path = info->dlpi_name ? info->dlpi_name : "";
        // RTLD_NOLOAD finds only a library that is already mapped, and RTLD_NODELETE then pins it,
        // so the returned handle need not be kept.
        if (path.find("/dri/") != std::string_view::npos || path.find("libgallium") != std::string_view::npos)
          dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        // A nonzero result would end the walk before the remaining libraries were seen.
        return 0;
      },
      nullptr);
}

// Falls back to the display's full bounds, then to an empty rectangle. Callers see that as a
// non-positive size, and it contains no rectangle of positive size.
IntRect UsableArea(int display) {
  SDL_Rect r;
  if (SDL_GetDisplayUsableBounds(display, &r) != 0 && SDL_GetDisplayBounds(display, &r) != 0) return {};
  return {r.x, r.y, r.w, r.h};
}

// Where the window opens, in window coordinates (SDL_WINDOWPOS_CENTERED for x and y when the size is fixed).
IntRect InitialPlacement(const WindowSettings& s) {
  if (!s.fitDisplay)
    return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), s.width,
            s.height};
  // The remembered rectangle must lie wholly inside one display. One saved on a screen that is now
  // gone, or straddling two, falls through to a fresh fit on display 0.
  if (s.remembered && s.remembered->width > 0 && s.remembered->height > 0)
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d)
      if (UsableArea(d).Contains(*s.remembered)) return *s.remembered;
  IntRect usable = UsableArea(0);
  if (usable.width <= 0 || usable.height <= 0)
    return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), s.width,
            s.height};
  return FitWindow(usable);
}

// The GL attributes must be set before SDL_CreateWindow, which picks the framebuffer format from
// them. A different sample count therefore needs a new window, not just a new context.
SDL_Window* CreateGlWindow(const WindowSettings& s, int samples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  const IntRect at = InitialPlacement(s);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return SDL_CreateWindow(s.title.c_str(), at.x, at.y, at.width, at.height, flags);
}

bool IsSoftwareRenderer(std::string_view renderer) {
  // Matches substrings, since drivers add details around the name, as in "llvmpipe (...)".
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"})
    if (renderer.find(name) != std::string_view::npos) return true;
  return false;
}

// The samples asked for: KNOTSHOT_MSAA when set, else the settings'.
int WantedSamples(const WindowSettings& s, bool& forced) {
  const char* env = std::getenv("KNOTSHOT_MSAA");
  // An empty variable counts as unset. Text that is no number reads as 0 and negatives are raised
  // to 0, both meaning no multisampling, and still count as forced.
  forced = env && *env;
  return forced ? std::max(0, std::atoi(env)) : s.msaaSamples;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
  // A click arrives as finger 0, so mouse and touch screens drive the same touch code.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no video driver works (") + SDL_GetError() + ")";
    return nullptr;
  }
  // Copies SDL's error text before the cleanup calls, which could replace it. A context must
  // already be deleted by the caller, since only the window is handled here.
  auto fail = [&](const std::string& what, SDL_Window* w) -> std::unique_ptr<Window> {
    error = what + " (" + SDL_GetError() + ")";
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  };
  bool forced = false;
  const int samples = WantedSamples(settings, forced);
  SDL_Window* window = CreateGlWindow(settings, samples);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  const char* renderer = context ? reinterpret_cast<const char*>(glGetString(GL_RENDERER)) : nullptr;
  // The renderer's name can be read only once a context is current, so the software check has to
  // come after the first window exists. A count forced by the environment is kept even on a
  // software renderer.
  const bool dropSamples = samples > 0 && context && !forced && !settings.msaaOnSoftwareGl && renderer &&
                           IsSoftwareRenderer(renderer);
  if (dropSamples) {
    KeepGlDriversLoaded();  // closing this first window would unload the driver with what it leaked
    SDL_GL_DeleteContext(context);
  }
  // A failed window also leaves the context null, so both kinds of failure get a second try with 0
  // samples. When 0 was asked for in the first place, there is no retry.
  if ((!context && samples > 0) || dropSamples) {
    if (window) SDL_DestroyWindow(window);
    window = CreateGlWindow(settings, 0);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
  }
  if (!window) return fail("cannot open a window", nullptr);
  if (!context) return fail("cannot create an OpenGL 3.3 core context", window);
  // The version is coded as major times ten plus minor, so 33 means 3.3. The call needs a current
  // context, which SDL_GL_CreateContext has provided.
  if (epoxy_gl_version() < 33) {
    SDL_GL_DeleteContext(context);
    return fail("OpenGL 3.3 is not available", window);
  }
  KeepGlDriversLoaded();
  // The constructor is private, so std::make_unique cannot call it.
  std::unique_ptr<Window> result(new Window(window, context));
  result->SetVSync(settings.vsync);
  if (settings.fullscreen) {
    // The size to come back to from fullscreen.
    const IntRect at = InitialPlacement(settings);
    // A window created fullscreen never passed through ToggleFullscreen, which would have recorded
    // this. The x and y may be SDL's centring markers, which SDL_SetWindowPosition understands
    // too.
    result->windowed_ = {at.x, at.y, at.width, at.height};
  }
  return result;
}

Window::~Window() {
  // The context goes before its window, and the video subsystem last.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::Renderer() const {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name ? name : "";
}

bool Window::SoftwareRenderer() const {
  return IsSoftwareRenderer(Renderer());
}

int Window::Samples() const {
  int samples = 0;
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
  return samples;
}

std::string Window::VideoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

void Window::WindowSize(int& width, int& height) const {
  SDL_GetWindowSize(window_, &width, &height);
}
void Window::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

IntRect Window::Placement() const {
  if (Fullscreen()) return windowed_;
  IntRect r;
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.width, &r.height);
  return r;
}

bool Window::Fullscreen() const {
  // The desktop flag consists of several bits, one of them shared with exclusive fullscreen, so
  // the whole mask is compared rather than tested for nonzero.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::ToggleFullscreen() {
  if (Fullscreen()) {
    SDL_SetWindowFullscreen(window_, 0);
    // An empty rectangle means no placement was recorded; the size and position are then left to
    // SDL.
    if (windowed_.width > 0 && windowed_.height > 0) {
      SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
  } else {
    // Read before the switch, because Placement returns the stored rectangle once the window is
    // fullscreen.
    windowed_ = Placement();
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

void Window::SetVSync(bool on) {
  // Adaptive sync first; a driver without it may still do plain vsync.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  // With `on`, this is reached only when the driver has refused adaptive sync.
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
}

bool Window::PollEvents(const std::function<void(const SDL_Event&)>& handler) {
  bool open = true;
  SDL_Event e;
  // The queue is drained even after a close request, and the handler receives that event as well.
  // A close event for another window does not end the loop's `open` state.
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
                               e.window.windowID == SDL_GetWindowID(window_)))
      open = false;
    handler(e);
  }
  return open;
}

}  // namespace engine
