// The game's window in the browser: a WebGL2 context on the page's canvas, the page's
// touch and mouse events, and a drawing buffer that follows the canvas' size on screen
// and the device's pixel density.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/screen.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/window.h"
#include "platform/input/html5_touch_input.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";
// The page's note that asks for a phone turned on its side to be held upright.
constexpr const char* kTurnNote = "#turn";
// Denser screens cost fill rate and look no sharper at arm's length.
constexpr double kMaxPixelRatio = 2.0;

}  // namespace

// Where the canvas' top left is on the page, in CSS pixels (events give page positions).
// The formatter would break the JavaScript inside.
// clang-format off
EM_JS(double, beeyard_canvas_left, (const char* selector),
      { return document.querySelector(UTF8ToString(selector)).getBoundingClientRect().left; });
EM_JS(double, beeyard_canvas_top, (const char* selector),
      { return document.querySelector(UTF8ToString(selector)).getBoundingClientRect().top; });

// How far the page's safe area (env(safe-area-inset-*), clear of notches, rounded corners
// and the home bar) reaches into the canvas from its left, right, top and bottom edge
// (side 0 to 3), in CSS pixels. A hidden probe element carries the insets as its padding.
EM_JS(double, beeyard_safe_inset, (const char* selector, int side), {
  var probe = document.getElementById('beeyard-safe-area');
  if (!probe) {
    probe = document.createElement('div');
    probe.id = 'beeyard-safe-area';
    probe.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;' +
        'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
  }
  var style = getComputedStyle(probe);
  var box = document.querySelector(UTF8ToString(selector)).getBoundingClientRect();
  var inset = [parseFloat(style.paddingLeft) - box.left, parseFloat(style.paddingRight) - (innerWidth - box.right),
               parseFloat(style.paddingTop) - box.top, parseFloat(style.paddingBottom) - (innerHeight - box.bottom)][side];
  return Math.max(0, inset || 0);
});

// Whether the page shows the element (the page's style sheet decides when the note shows).
EM_JS(bool, beeyard_element_shown, (const char* selector), {
  var element = document.querySelector(UTF8ToString(selector));
  return !!element && getComputedStyle(element).display !== 'none';
});
// clang-format on

struct Window::Impl {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  Html5TouchInput input;
  glm::ivec2 pixels{0};
  glm::vec2 origin{0.0f};
  float scale = 1.0f;  // drawing-buffer pixels per CSS pixel
  bool resized = true;
  bool focusLost = false;
  bool sideways = false;  // the note covers the game

  ~Impl() {
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    if (context) emscripten_webgl_destroy_context(context);
  }

  void FitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
    pixels = {std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
              std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
    scale = cssWidth > 0 ? static_cast<float>(pixels.x / cssWidth) : 1.0f;
    origin = {static_cast<float>(beeyard_canvas_left(kCanvas)), static_cast<float>(beeyard_canvas_top(kCanvas))};
    emscripten_set_canvas_element_size(kCanvas, pixels.x, pixels.y);
    Screen::SetSize(pixels.x, pixels.y);
    auto inset = [this](int side) { return static_cast<float>(beeyard_safe_inset(kCanvas, side)) * scale; };
    Screen::SetSafeInsets({inset(0), inset(1), inset(2), inset(3)});
    resized = false;
    // Turned on its side, the phone shows the note over the game: the game is left, as
    // when the page is hidden, and waits paused for the player's return.
    bool turned = beeyard_element_shown(kTurnNote);
    if (turned && !sideways) LoseFocus();
    sideways = turned;
  }

  static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<Impl*>(self)->resized = true;
    return EM_FALSE;
  }
  static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<Impl*>(self)->LoseFocus();
    return EM_FALSE;
  }
  static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    if (event->hidden) static_cast<Impl*>(self)->LoseFocus();
    return EM_FALSE;
  }
  void LoseFocus() {
    input.CancelAll();
    focusLost = true;
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

// The page decides the size: the canvas fills the screen, so width and height are unused.
Result<std::unique_ptr<Window>> Window::Open(const std::string& title, int, int) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;  // the renderer multisamples in a target of its own
  attributes.premultipliedAlpha = EM_FALSE;
  attributes.enableExtensionsByDefault = EM_FALSE;
  auto impl = std::make_unique<Impl>();
  impl->context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (impl->context <= 0) return Failure{"this browser offers no WebGL2 on the page's canvas"};
  emscripten_webgl_make_context_current(impl->context);
  emscripten_set_window_title(title.c_str());
  impl->input.Attach(kCanvas);
  Impl* events = impl.get();
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, events, EM_FALSE, Impl::OnResize);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, events, EM_FALSE, Impl::OnBlur);
  emscripten_set_visibilitychange_callback(events, EM_FALSE, Impl::OnVisibility);
  impl->FitCanvas();
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

glm::ivec2 Window::PixelSize() const { return impl_->pixels; }

void Window::PumpEvents(TouchTracker* touches) {
  if (impl_->resized) impl_->FitCanvas();
  if (touches) impl_->input.Drain(impl_->origin, impl_->scale, static_cast<float>(impl_->pixels.y), *touches);
}

// A turn of the phone is seen before the frame it comes in is stepped.
bool Window::TakeFocusLost() {
  if (impl_->resized) impl_->FitCanvas();
  return std::exchange(impl_->focusLost, false);
}

// The browser shows the frame when the frame's callback returns.
void Window::Present() {}

}  // namespace engine
