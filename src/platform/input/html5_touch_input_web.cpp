/*
 * Browser callbacks turn touch and mouse events into queue entries, and Drain later plays them
 * into the tracker in arrival order. Attach registers the callbacks with this object as their user
 * data, so it must stay alive until the destructor unregisters them. Finger ids are given out in
 * Drain, not when an event arrives.
 */
#include <emscripten/html5.h>

#include "platform/input/html5_touch_input.h"

namespace engine {
namespace {

using Kind = Html5TouchInput::Kind;

Kind TouchKind(int eventType) {
  switch (eventType) {
    case EMSCRIPTEN_EVENT_TOUCHSTART: return Kind::Down;
    case EMSCRIPTEN_EVENT_TOUCHMOVE: return Kind::Move;
    case EMSCRIPTEN_EVENT_TOUCHEND: return Kind::Up;
    default: return Kind::Cancel;
  }
}

// Each touch event lists every finger on the screen; only the changed ones are news.
EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* event, void* userData) {
  auto& input = *static_cast<Html5TouchInput*>(userData);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    if (!t.isChanged) continue;
    // The mask clears the sign bit, so no touch identifier can equal kMouse, which is -1.
    input.QueueTouch(TouchKind(eventType), static_cast<int64_t>(t.identifier) & INT64_MAX,
                     glm::vec2(static_cast<float>(t.clientX), static_cast<float>(t.clientY)));
  }
  return EM_TRUE;  // the browser must not scroll, zoom or make mouse events of it
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* event, void* userData) {
  auto& input = *static_cast<Html5TouchInput*>(userData);
  // The button field carries no news on a move, so it filters only presses and releases.
  if (event->button != 0 && eventType != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  Kind kind = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN ? Kind::Down
              : eventType == EMSCRIPTEN_EVENT_MOUSEUP ? Kind::Up
                                                      : Kind::Move;
  return input.QueueMouse(kind, glm::vec2(static_cast<float>(event->clientX), static_cast<float>(event->clientY)));
}

}  // namespace

// Moves and lifts are heard on the whole page, so a drag may leave the canvas.
bool Html5TouchInput::QueueMouse(Kind kind, glm::vec2 at) {
  // A move or release counts only after a press on the canvas; the false result leaves the event
  // to the browser.
  if (kind != Kind::Down && !mouseHeld_) return false;
  mouseHeld_ = kind != Kind::Up;
  queue_.push_back({kind, kMouse, at});
  return true;
}

void Html5TouchInput::Attach(const char* canvas) {
  // Only the pointer is kept, and the destructor uses it again, so the selector string must
  // outlive this object.
  canvas_ = canvas;
  queue_.reserve(64);
  emscripten_set_touchstart_callback(canvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(canvas, this, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(canvas, this, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnMouse);
}

Html5TouchInput::~Html5TouchInput() {
  if (!canvas_) return;
  // The short names are macros that take arguments, so the loop lists the functions behind them. A
  // null callback removes the listener.
  for (auto set : {emscripten_set_touchstart_callback_on_thread, emscripten_set_touchmove_callback_on_thread,
                   emscripten_set_touchend_callback_on_thread, emscripten_set_touchcancel_callback_on_thread}) {
    set(canvas_, nullptr, EM_FALSE, nullptr, EM_CALLBACK_THREAD_CONTEXT_CALLING_THREAD);
  }
  emscripten_set_mousedown_callback(canvas_, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
}

void Html5TouchInput::Drain(glm::vec2 canvasOrigin, float scale, float screenHeight, TouchTracker& touches) {
  // Everything queued is dropped too, whether it came before or after the request, so a finger
  // still held is ignored until its next Down.
  if (cancelAll_) {
    fingers_.CancelAll(touches);
    queue_.clear();
    mouseHeld_ = false;
    cancelAll_ = false;
    return;
  }
  for (const Event& e : queue_) {
    // With origin (10, 20), scale 2 and height 600, the page point (60, 70) gives local (100, 100)
    // and ends at (100, 500).
    glm::vec2 local = (e.at - canvasOrigin) * scale;
    glm::vec2 at(local.x, screenHeight - local.y);
    int id = fingers_.Find(e.source);
    if (e.kind == Kind::Down) {
      if (id < 0) touches.Down(fingers_.Claim(e.source), at);
    } else if (id >= 0 && e.kind == Kind::Move) {
      touches.Move(id, at);
    } else if (id >= 0) {
      e.kind == Kind::Up ? touches.Up(id, at) : touches.Cancel(id);
      fingers_.Release(e.source);
    }
  }
  queue_.clear();
}

}  // namespace engine
