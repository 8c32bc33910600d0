/*
 * Opens a desktop window through SDL and turns SDL's event queue into state the game can ask for.
 * Open starts video, then the window, then the context, and leaves Impl owning what was reached,
 * so a failure part way is undone by its destructor. PumpEvents sorts each event: quit requests
 * set a flag, size changes go to Screen, a lost focus is kept until TakeFocusLost, and the rest
 * goes to the touch input. Window units and drawable pixels are kept apart throughout.
 */
#include "platform/gl/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <utility>

#include "platform/core/library_log.h"
#include "platform/core/screen.h"
#include "platform/input/sdl_touch_input.h"

namespace engine {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  SdlTouchInput input;
  bool focusLost = false;

  ~Impl() {
    // The context goes before the window it was made for, and the video subsystem last. The null
    // checks cover an Open that stopped before either existed.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  glm::vec2 WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
  }
};

namespace {

// One sample a pixel: the renderer multisamples in a target of its own when its quality
// step asks for it, so a step without multisampling saves all of its cost.
void RequestContext() {
  // SDL reads these attributes while it creates the window and the context, so they must be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

Result<std::unique_ptr<Window>> Window::Open(const std::string& title, int width, int height) {
  RouteLibraryLines();
  // The left mouse button acts as a finger too, so a touch that also arrived as a mouse event
  // would count twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive as fingers only
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Failure{std::string("no window can be opened: ") + SDL_GetError()};
  // Made only once video has started, so that the destructor's SDL_QuitSubSystem pairs with a
  // successful start.
  auto impl = std::make_unique<Impl>();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  RequestContext();
  impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (impl->window) impl->context = SDL_GL_CreateContext(impl->window);
  // A window that failed leaves the context null as well, so this one test covers both. The
  // message is built before impl is destroyed, while SDL still holds the error.
  if (!impl->context) return Failure{std::string("no OpenGL 3.3 context: ") + SDL_GetError()};
  SDL_GL_SetSwapInterval(1);
  // Needs the context made current by SDL_GL_CreateContext. The version is major times ten plus
  // minor: 21 is reported as 2.1.
  if (epoxy_gl_version() < 33) {
    return Failure{"OpenGL 3.3 is needed; the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                   std::to_string(epoxy_gl_version() % 10)};
  }
  std::unique_ptr<Window> result(new Window(std::move(impl)));
  glm::ivec2 pixels = result->PixelSize();
  Screen::SetSize(pixels.x, pixels.y);
  WriteLibraryLines();
  return result;
}

glm::ivec2 Window::PixelSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return {w, h};
}

void Window::PumpEvents(TouchTracker* touches) {
  WriteLibraryLines();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT ||
        (event.type == SDL_KEYDOWN && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))) {
      quit_ = true;
      continue;
    }
    if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Asks for the drawable size because the event itself carries window units, which can be
        // smaller than the pixels on a high-density screen.
        glm::ivec2 pixels = PixelSize();
        Screen::SetSize(pixels.x, pixels.y);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        // Noted even when `touches` is null, so a session fed from elsewhere still learns of it.
        impl_->focusLost = true;
        if (touches) impl_->input.CancelAll(*touches);
      }
      continue;
    }
    if (touches) impl_->input.Handle(event, impl_->WindowSize(), glm::vec2(PixelSize()), *touches);
  }
}

bool Window::TakeFocusLost() { return std::exchange(impl_->focusLost, false); }

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

glm::ivec2 Window::WindowSize() const {
  glm::ivec2 size(0);
  SDL_GetWindowSize(impl_->window, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::WindowPosition() const {
  glm::ivec2 at(0);
  SDL_GetWindowPosition(impl_->window, &at.x, &at.y);
  return at;
}

void Window::MoveTo(glm::ivec2 position) { SDL_SetWindowPosition(impl_->window, position.x, position.y); }

}  // namespace engine
