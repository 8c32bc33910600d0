/*
 * Builds a Motion from a target's present state and the wanted end value, then hands it to the
 * scene's TweenRunner, which animates it from its next update on. The starting value is read at
 * the call, so whatever moves the target before that update does not change where the tween
 * starts.
 */
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/math/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_runner.h"

namespace engine::Tweens {
namespace {
using Channel = TweenRunner::Channel;

TweenRunner::Motion MotionFor(Transform& target, Channel channel, float duration) {
  TweenRunner::Motion motion;
  motion.channel = channel;
  // A handle rather than a pointer, so that the runner can tell when the object is gone and end
  // the tween.
  motion.owner = target.gameObject().handle();
  motion.duration = duration;
  return motion;
}

Tween Start(Transform& target, const TweenRunner::Motion& motion) {
  TweenRunner* runner = target.gameObject().scene().Service<TweenRunner>();
  if (!runner) {
    LogWarning("a tween was started in a scene without a tween runner; it does nothing");
    // Setters chained on this empty tween find no record, so a completion callback given to it
    // never runs.
    return {};
  }
  return runner->Start(motion);
}

Tween StartVector(Transform& target, Channel channel, glm::vec3 from, glm::vec3 to, float duration) {
  TweenRunner::Motion motion = MotionFor(target, channel, duration);
  motion.from = from;
  motion.to = to;
  return Start(target, motion);
}
}  // namespace

Tween Move(Transform& target, glm::vec3 position, float duration) {
  return StartVector(target, Channel::Position, target.Position(), position, duration);
}

Tween MoveY(Transform& target, float y, float duration) {
  // The runner blends x alone and writes it to the target's y, leaving the position's x and z to
  // other code.
  return StartVector(target, Channel::PositionY, glm::vec3(target.Position().y), glm::vec3(y), duration);
}

Tween LocalRotate(Transform& target, glm::vec3 eulerDegrees, float duration) {
  TweenRunner::Motion motion = MotionFor(target, Channel::LocalRotation, duration);
  motion.fromRotation = target.LocalRotation();
  // The turn stands on the left, so turn * fromRotation gives the goal, the same order in which
  // the runner applies it.
  glm::quat turn = math::Euler(eulerDegrees) * glm::inverse(motion.fromRotation);
  // A quaternion and its negative are the same rotation, and w is the cosine of half the angle. A
  // turn of 270 degrees has w = cos 135° = -0.71; negated, it becomes 90 degrees the other way.
  if (turn.w < 0.0f) turn = -turn;  // the shorter way round
  motion.angle = glm::angle(turn);
  motion.axis = motion.angle > 0.0f ? glm::axis(turn) : glm::vec3(0.0f, 1.0f, 0.0f);
  return Start(target, motion);
}

Tween Scale(Transform& target, glm::vec3 scale, float duration) {
  return StartVector(target, Channel::LocalScale, target.LocalScale(), scale, duration);
}

Tween Scale(Transform& target, float uniformScale, float duration) {
  return Scale(target, glm::vec3(uniformScale), duration);
}

Tween ScaleX(Transform& target, float x, float duration) {
  return StartVector(target, Channel::LocalScaleX, glm::vec3(target.LocalScale().x), glm::vec3(x), duration);
}

Tween Fade(MeshRenderer& target, float alpha, float duration) {
  Transform& owner = target.transform();
  TweenRunner::Motion motion = MotionFor(owner, Channel::Alpha, duration);
  // The fade keeps writing to this material, even if the renderer is given another one meanwhile.
  motion.material = target.material();
  motion.from = glm::vec3(motion.material->color().w);
  motion.to = glm::vec3(alpha);
  return Start(owner, motion);
}

}  // namespace engine::Tweens
