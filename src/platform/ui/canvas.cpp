/*
 * Fits a scene's interface to the screen and turns touches into button presses. On waking, the
 * canvas registers itself as a scene service, gathers the buttons and images below it, and lays
 * itself out. HandleTouches refreshes that layout before testing a finger, then remembers the
 * button a finger went down on until it lifts. The pointer tests search the same gathered lists.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace engine {

BEEYARD_COMPONENT(Canvas);

namespace {
// Parents come before their children and siblings keep their order, which ButtonAt relies on.
template <class T>
void CollectIn(Transform& t, std::vector<Ref<T>>& out) {
  if (T* c = t.gameObject().GetComponent<T>()) out.emplace_back(c);
  for (Transform* child : t.Children()) CollectIn(*child, out);
}

bool Shown(const Component& c) { return c.IsActiveAndEnabled(); }

bool Contains(const Component& c, glm::vec2 point) {
  const UIRect* rect = c.gameObject().GetComponent<UIRect>();
  return rect && rect->Contains(point);
}
}  // namespace

void Canvas::Awake() {
  gameObject().scene().SetService<Canvas>(this);
  CollectElements();
  Layout();
}

void Canvas::OnDestroy() {
  Scene& scene = gameObject().scene();
  // Cleared only if still ours, so a canvas registered since keeps its place.
  if (scene.Service<Canvas>() == this) scene.SetService<Canvas>(nullptr);
}

void Canvas::CollectElements() {
  buttons_.clear();
  images_.clear();
  CollectIn(transform(), buttons_);
  CollectIn(transform(), images_);
}

// Anchors are fractions of the safe area, so nothing anchored sits under a notch, a
// rounded corner or the home bar; the scale fits the reference size into the safe area
// (upright, down to the least height).
void Canvas::Layout() {
  glm::ivec2 screen(Screen::width(), Screen::height());
  // HandleTouches calls this each time, so an unchanged screen stops here; a changed
  // referenceSize, leastHeight or anchor waits for the next change of size or insets.
  if (screen == laidOutFor_ && Screen::safeInsets() == laidOutInsets_) return;
  laidOutFor_ = screen;
  laidOutInsets_ = Screen::safeInsets();
  const glm::vec2 origin = Screen::SafeOrigin(), safe = Screen::SafeSize();
  const bool upright = safe.y >= safe.x;
  // With a reference of 540 x 960, leastHeight 800 and a safe area of 1080 x 1700, the scale is
  // min(2, 2.125) = 2; the full height would give about 1.77.
  const float height = upright && leastHeight > 0.0f ? std::min(leastHeight, referenceSize.y) : referenceSize.y;
  scale_ = std::min(safe.x / referenceSize.x, safe.y / height);
  transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  transform().SetLocalScale({scale_, scale_, 1.0f});
  for (Transform* child : transform().Children()) {
    UIRect* rect = child->gameObject().GetComponent<UIRect>();
    if (!rect || !rect->IsAnchored()) continue;
    // Divided by the scale because the canvas multiplies it back: pixel 540 at scale 2 becomes
    // 270. The offset is already in reference units.
    glm::vec2 local = (origin + rect->anchor * safe) / scale_ + rect->offset;
    child->SetLocalPosition({local.x, local.y, child->LocalPosition().z});
  }
}

UIButton* Canvas::ButtonAt(glm::vec2 point) const {
  // Backwards, so a child or later sibling wins over what it overlaps.
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
    UIButton* b = it->Get();
    if (b && Shown(*b) && Contains(*b, point)) return b;
  }
  return nullptr;
}

bool Canvas::IsOverUI(glm::vec2 point) const {
  if (ButtonAt(point)) return true;
  return std::any_of(images_.begin(), images_.end(), [point](const Ref<UIImage>& ref) {
    UIImage* image = ref.Get();
    return image && image->blocksPointer && Shown(*image) && Contains(*image, point);
  });
}

bool Canvas::IsPointerOverUI(int fingerId) const {
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    if (t.fingerId == fingerId) return IsOverUI(t.position);
  }
  return false;
}

void Canvas::HandleTouches() {
  Layout();
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    if (t.phase == TouchPhase::Began) {
      if (UIButton* b = ButtonAt(t.position)) {
        b->held_ = true;
        held_.push_back({t.fingerId, b});
      }
      continue;
    }
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
    auto held = std::find_if(held_.begin(), held_.end(), [&t](const Held& h) { return h.fingerId == t.fingerId; });
    if (held == held_.end()) continue;
    UIButton* b = held->button.Get();
    // Forgotten before the press runs, and also when none follows: a cancelled touch or a finger
    // lifted elsewhere only releases the button.
    held_.erase(held);
    if (!b) continue;
    b->held_ = false;
    if (t.phase == TouchPhase::Ended && Shown(*b) && Contains(*b, t.position)) b->Press();
  }
}

}  // namespace engine
