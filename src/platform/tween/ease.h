#pragma once
// Ease curves: progress p in [0, 1] to the fraction of the change applied. Every curve
// starts at 0 and ends at exactly 1; the back curve overshoots in between.
namespace engine {

enum class Ease : unsigned char {
  Linear,
  OutQuad,  // fast start, slowing to a stop; the default of every tween
  OutCirc,  // a quarter circle: faster start, gentler stop
  OutBack,  // overshoots the target by an amount set with `overshoot`, then settles
};

inline constexpr float kDefaultOvershoot = 1.70158f;  // about 10 % beyond the target

float EaseValue(Ease ease, float p, float overshoot = kDefaultOvershoot);

}  // namespace engine
